#pragma once
// The bytes of one content request as the browser engine reads them: a sequential device that
// the protocol side fills from any thread (the read-ahead thread of a large member among them)
// and the engine drains on the user-interface thread.

#include <QByteArray>
#include <QIODevice>

#include <mutex>

namespace pathwardenview {

class ContentReplyDevice final : public QIODevice {
 public:
  ContentReplyDevice();

  /// Adds bytes behind those not read yet and tells the reader. [any thread]
  void Append(const char* bytes, qsizetype size);
  /// No more bytes will come: the reader sees the end once it has read what is there. [any thread]
  void Finish();
  /// The transfer broke off: once the bytes there are read, the reader's next read fails
  /// instead of reaching an end, so it never takes what it got for the whole. [any thread]
  void Fail();
  /// Replaces everything not read yet by `bytes` and ends the data. [any thread]
  void ReplaceAndFinish(QByteArray bytes);
  /// Every byte not read yet. [any thread]
  QByteArray Pending() const;

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;
  bool atEnd() const override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  mutable std::mutex m_lock;
  QByteArray m_bytes;
  qsizetype m_readPosition = 0;
  bool m_finished = false;
  bool m_failed = false;
};

} // namespace pathwardenview
