/*
 * Turns the job list into text and back. FormatJobStore writes a header line and then, for each
 * job, fixed lines of a key and its values, a line per file and "end"; Reader expects the same
 * keys in the same order, so a change to one side needs the same change to the other. Lines splits
 * the text at line breaks and single spaces, which works because Encode leaves neither in a value.
 * Reading is all or nothing: the first error drops the jobs read so far.
 */
#include "platform/transfer/JobStoreFormat.h"

#include <charconv>
#include <optional>

namespace transfer {
namespace {

constexpr std::string_view kHeader = "ZolmTransferJobs 1";
constexpr std::size_t kMaxFilesPerJob = 4096;

// Space and line break separate tokens and lines, "%" starts an escape, and "~" stands for the
// empty string, so none of them may appear raw. Bytes from 0x7F up are escaped too, which keeps
// the store plain ASCII.
bool NeedsEscape(unsigned char c) { return c <= 0x20 || c >= 0x7F || c == '%' || c == '~'; }

// "a b" becomes "a%20b", and a text that is just "~" becomes "%7E", so it differs from the empty
// string. An empty token would be invisible between two spaces, hence the sign for it.
std::string Encode(std::string_view text) {
  if (text.empty()) return "~";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The reverse of Encode, and strict: a raw byte that Encode would have escaped makes the token
// invalid. Hex digits are read in either case.
std::optional<std::string> Decode(std::string_view token) {
  if (token == "~") return std::string();
  std::string out;
  out.reserve(token.size());
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] != '%') {
      if (NeedsEscape(static_cast<unsigned char>(token[i]))) return std::nullopt;
      out += token[i];
      continue;
    }
    // Two digits must follow: in "%2" the index 0 + 2 reaches the size 2 and fails, while "%20"
    // has size 3 and gives 2 * 16 + 0 = 32, a space.
    if (i + 2 >= token.size()) return std::nullopt;
    const int high = HexValue(token[i + 1]);
    const int low = HexValue(token[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    // Skips the two digits; the loop itself steps past the "%".
    i += 2;
  }
  if (out.empty()) return std::nullopt;  // the empty string is written "~" only
  return out;
}

// Takes the whole token or nothing: trailing characters and values too large for Int give none. A
// minus sign is accepted only for signed types.
template <class Int>
std::optional<Int> Number(std::string_view token) {
  Int value{};
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (ec != std::errc() || end != token.data() + token.size() || token.empty()) return std::nullopt;
  return value;
}

/// Walks the text line by line, each line split at single spaces.
class Lines {
 public:
  explicit Lines(std::string_view text) : m_text(text) {}

  bool AtEnd() const { return m_pos >= m_text.size(); }
  int Number() const { return m_line; }

  /// The next line's tokens; false at the end of the text.
  bool Next(std::vector<std::string_view>& tokens) {
    tokens.clear();
    if (AtEnd()) return false;
    const std::size_t end = m_text.find('\n', m_pos);
    std::string_view line =
        m_text.substr(m_pos, end == std::string_view::npos ? std::string_view::npos : end - m_pos);
    // Steps past the line break, so a text that ends in one is at its end and gives no extra empty
    // line.
    m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
    ++m_line;
    std::size_t start = 0;
    // The bound includes line.size(), so a space at the end still gives a last, empty token: "name
    // " becomes "name" and "". Two spaces in a row give an empty token as well, and the checks on
    // count and content then refuse the line.
    while (start <= line.size()) {
      const std::size_t space = line.find(' ', start);
      tokens.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos
                                                                          : space - start));
      if (space == std::string_view::npos) break;
      start = space + 1;
    }
    return true;
  }

 private:
  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_line = 0;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : m_lines(text) {}

  ParsedJobStore Read() {
    ParsedJobStore result;
    std::vector<std::string_view> t;
    if (!m_lines.Next(t) || t.size() != 2 || std::string(t[0]) + " " + std::string(t[1]) != kHeader)
      return Fail("expected '" + std::string(kHeader) + "'");
    while (m_lines.Next(t)) {
      // Allows one extra empty line at the very end. The output of FormatJobStore does not get
      // here, as Next already returns false after its last line break.
      if (t.size() == 1 && t[0].empty() && m_lines.AtEnd()) break;  // the final line break
      if (t.size() != 2 || t[0] != "job") return Fail("expected 'job'");
      JobRecord job;
      const auto id = com::ParseGuid(t[1]);
      if (!id) return Fail("a job id is not a GUID");
      job.id = *id;
      if (!ReadJobBody(job)) return Fail(m_error);
      result.jobs.push_back(std::move(job));
    }
    return result;
  }

 private:
  // Builds a new result, so jobs parsed before the error are not returned. The number is that of
  // the last line read, counted from 1.
  ParsedJobStore Fail(const std::string& what) {
    ParsedJobStore result;
    result.error = "line " + std::to_string(m_lines.Number()) + ": " + what;
    return result;
  }

  // Reads the next line and checks its key and number of values, so after true the caller may use
  // t[1] up to t[values].
  bool Expect(std::string_view key, std::size_t values, std::vector<std::string_view>& t) {
    if (!m_lines.Next(t) || t.size() != values + 1 || t[0] != key) {
      m_error = "expected '" + std::string(key) + "' with " + std::to_string(values) + " value(s)";
      return false;
    }
    return true;
  }

  bool Bad(const std::string& what) {
    m_error = what;
    return false;
  }

  bool ReadJobBody(JobRecord& job) {
    std::vector<std::string_view> t;
    if (!Expect("name", 1, t)) return false;
    auto name = Decode(t[1]);
    if (!name) return Bad("bad name");
    job.displayName = *name;
    if (!Expect("description", 1, t)) return false;
    auto description = Decode(t[1]);
    if (!description) return Bad("bad description");
    job.description = *description;
    if (!Expect("state", 1, t)) return false;
    const auto state = transfer::Number<std::uint32_t>(t[1]);
    // The range is checked before the cast, so that no number outside the known states gets into
    // the enum.
    if (!state || *state > BG_JOB_STATE_CANCELLED) return Bad("bad state");
    job.state = static_cast<BG_JOB_STATE>(*state);
    if (!Expect("notify", 1, t)) return false;
    const auto flags = transfer::Number<ULONG>(t[1]);
    if (!flags || *flags > 0xF) return Bad("bad notify flags");
    job.notifyFlags = *flags;
    if (!Expect("error", 2, t)) return false;
    // Read as unsigned because it is written that way: E_FAIL, 0x80004005, is stored as 2147500037
    // and turns back into the same negative HRESULT in the cast.
    const auto code = transfer::Number<std::uint32_t>(t[1]);
    const auto context = transfer::Number<std::uint32_t>(t[2]);
    if (!code || !context || *context > BG_ERROR_CONTEXT_REMOTE_APPLICATION) return Bad("bad error");
    job.errorCode = static_cast<HRESULT>(*code);
    job.errorContext = static_cast<BG_ERROR_CONTEXT>(*context);
    if (!Expect("times", 2, t)) return false;
    const auto retryAt = transfer::Number<std::int64_t>(t[1]);
    const auto endedAt = transfer::Number<std::int64_t>(t[2]);
    if (!retryAt || !endedAt) return Bad("bad times");
    job.retryAtMs = *retryAt;
    job.endedAtMs = *endedAt;
    while (m_lines.Next(t)) {
      // A text that stops before "end" is an error, so a cut-off store does not pass as one with
      // fewer files.
      if (t.size() == 1 && t[0] == "end") return true;
      // The key and six values: URL, local name, total, transferred, validator and the done flag.
      if (t.size() != 7 || t[0] != "file") return Bad("expected 'file' or 'end'");
      // Checked before the file is added, so 4096 files pass and one more fails.
      if (job.files.size() >= kMaxFilesPerJob) return Bad("too many files");
      FileRecord file;
      auto url = Decode(t[1]);
      auto local = Decode(t[2]);
      const auto total = transfer::Number<std::uint64_t>(t[3]);
      const auto done = transfer::Number<std::uint64_t>(t[4]);
      auto validator = Decode(t[5]);
      if (!url || !local || !total || !done || !validator || (t[6] != "0" && t[6] != "1"))
        return Bad("bad file");
      file.remoteUrl = std::move(*url);
      file.localName = std::move(*local);
      file.bytesTotal = *total;
      file.bytesTransferred = *done;
      file.validator = std::move(*validator);
      file.done = t[6] == "1";
      job.files.push_back(std::move(file));
    }
    return Bad("the job has no 'end'");
  }

  Lines m_lines;
  std::string m_error;
};

} // namespace

ParsedJobStore ParseJobStore(std::string_view text) {
  // Checked before any parsing, so an oversized store costs no further work; exactly the limit is
  // still accepted.
  if (text.size() > kMaxJobStoreBytes) {
    ParsedJobStore result;
    result.error = "the store is larger than " + std::to_string(kMaxJobStoreBytes) + " bytes";
    return result;
  }
  return Reader(text).Read();
}

std::string FormatJobStore(const std::vector<JobRecord>& jobs) {
  std::string out(kHeader);
  out += '\n';
  for (const JobRecord& job : jobs) {
    out += "job " + com::GuidToString(job.id) + '\n';
    out += "name " + Encode(job.displayName) + '\n';
    out += "description " + Encode(job.description) + '\n';
    out += "state " + std::to_string(job.state) + '\n';
    out += "notify " + std::to_string(job.notifyFlags) + '\n';
    // The cast avoids a minus sign, which the unsigned read in ReadJobBody would refuse.
    out += "error " + std::to_string(static_cast<std::uint32_t>(job.errorCode)) + ' ' +
           std::to_string(job.errorContext) + '\n';
    out += "times " + std::to_string(job.retryAtMs) + ' ' + std::to_string(job.endedAtMs) + '\n';
    for (const FileRecord& file : job.files) {
      // An empty validator is written as "~", so the line has its seven tokens in any case.
      out += "file " + Encode(file.remoteUrl) + ' ' + Encode(file.localName) + ' ' +
             std::to_string(file.bytesTotal) + ' ' + std::to_string(file.bytesTransferred) + ' ' +
             Encode(file.validator) + ' ' + (file.done ? "1" : "0") + '\n';
    }
    out += "end\n";
  }
  return out;
}

} // namespace transfer
