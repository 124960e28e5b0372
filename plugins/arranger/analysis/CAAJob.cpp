/*
 * Runs the analysis steps on a worker thread while the user-interface thread waits for their
 * reports. The calls go Start, Create, Wait, Finish: Create reads the melody and may launch the
 * thread, Wait follows the reports, and Finish joins the thread and collects its answer. The two
 * threads share the panel's JobReport, the stop flag and the key-signature answer.
 */
#include "plugins/arranger/analysis/CAAJob.h"

#include "plugins/arranger/analysis/CAaEngine.h"

namespace arranger {

CAAJob::~CAAJob() { StopAndJoin(); }

void CAAJob::SetJobParams(void* jobWindow, IAAJobPanel* panel, CAaEngine* engine, CAaBase* chordLookup) {
  m_jobWindow = jobWindow;
  m_panel = panel;
  m_engine = engine;
  m_chordLookup = chordLookup;
  m_keySignatureAnswer = 0;
  m_ready = jobWindow && panel && engine;
}

void CAAJob::Resume() {
  // A thread stays joinable after its function returns, so a finished job can run again only after
  // StopAndJoin.
  if (m_thread.joinable()) return;
  // The flag is cleared before the thread starts, so that a stop asked for while it starts
  // up is not lost.
  m_stop = false;
  m_thread = std::thread([this] { m_exitCode = Run(); });
}

void CAAJob::StopAndJoin() {
  // The flag is read between steps, so the join lasts until the step in progress ends.
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

int CAAJob::Run() {
  if (!m_panel || !m_engine || !m_jobWindow) return 1;
  if (!m_ready || m_stop) return 0;
  CAaEngine& e = *m_engine;
  JobReport& report = m_panel->Report();
  int result = 0;
  // The result carries over between checks: when step 5 gives 0, step 6 reports that 0 again.
  for (int step = 0; step <= kLastJobStep; ++step) {
    switch (step) {
      case 0: result = e.CheckScoreNG(); break;
      case 1: e.DoStyleRead(); break;
      case 2: e.DoKeySignatureRead(); break;
      case 3: m_keySignatureAnswer = static_cast<std::int16_t>(e.MessageForKeySignature()); break;
      case 4: e.DoKeyKadra(); break;
      case 5: result = e.CheckKeyNG(); break;
      case 6: e.DoSceneKadra(); break;
      case 7: result = e.CheckSceneNG(); break;
      case 8: e.DoChdRhythmNoteDetect(); break;
      case 9: result = e.CheckRhythmNoteNG(); break;
      case 10: e.DoChdDetect(); break;
      case 11: result = e.CheckChdDetectNG(); break;
      case 12: e.DoAutoAssign(); break;
      default: e.CopyInfomation(); break;
    }
    // The panel reads the step, then the result, after each signal.
    report.step = step;
    report.result = result;
    report.event.Set();
    if (result == 1 || m_stop) break;
  }
  return 0;
}

void CAAJobWnd::Start(IAAJobPanel* panel, CAaEngine* engine, CAaBase* chordLookup) {
  m_job.SetJobParams(this, panel, engine, chordLookup);
  m_panel = panel;
  m_engine = engine;
  m_chordLookup = chordLookup;
  m_keySignatureAnswer = 0;
}

bool CAAJobWnd::Create() {
  if (!m_engine || !m_panel) return false;
  m_keySignatureAnswer = 0;
  // True with m_notStarted still set means that creation worked but no job runs.
  if (!m_engine->GetEditorPtr()) return true;
  m_engine->DoReadBlockData();
  const std::uint32_t start = m_engine->GetStartMeasure();
  const std::uint32_t end = m_engine->GetEndMeasure();
  // Measures 0 to 999 differ by 999 and pass; 0 to 1000 are refused. The first test keeps the
  // unsigned difference from wrapping.
  if (end >= start && end - start >= kMaxMelodyMeasures) return true;
  if (!m_panel->PrepareStyleBlocks(start, end)) return true;
  m_notStarted = false;
  m_job.Resume();
  return true;
}

int CAAJobWnd::Wait(std::uint32_t timeoutMs) {
  JobReport& report = m_panel->Report();
  while (true) {
    // The timeout restarts with each signal. Signals close together can merge in the auto-reset
    // event, so the loop tests the stored step and result and does not count signals.
    if (report.event.Wait(timeoutMs) == sys::WAIT_TIMEOUT) {
      report.result = 1;
      // A job that ran out of time is stopped before the panel goes on without it.
      m_job.StopAndJoin();
      break;
    }
    if (report.result != 0 || report.step >= kLastJobStep) break;
  }
  return report.result;
}

void CAAJobWnd::Finish() {
  if (m_notStarted || !m_engine) return;
  // Joined first, so that the worker no longer uses the engine when this thread asks it for the
  // spans.
  m_job.StopAndJoin();
  m_keySignatureAnswer = m_job.KeySignatureAnswer();
  SpanList* spans = nullptr;
  if (!m_engine->GetCurChdBoxList(&spans)) m_notStarted = true;
}

} // namespace arranger
