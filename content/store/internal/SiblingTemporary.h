#pragma once
// A temporary file beside a target file, which becomes the target in one step (rename) or is
// removed: writers of user files go through it, so a failure never leaves half a file.

#include <string>

namespace store {

class SiblingTemporary {
 public:
  /// Creates ".<name>.<random>" in the target's folder, exclusively, with the usual mode of a
  /// new file (0666 less the umask). Error() tells whether that worked.
  explicit SiblingTemporary(const std::string& target);
  /// Removes the file unless it was published.
  ~SiblingTemporary();
  SiblingTemporary(const SiblingTemporary&) = delete;
  SiblingTemporary& operator=(const SiblingTemporary&) = delete;

  /// The errno of the failed creation, else 0.
  int Error() const { return m_error; }
  /// The open file (write access), -1 once finished.
  int Fd() const { return m_fd; }
  const std::string& Path() const { return m_path; }
  /// Flushes and closes the file; the errno of a failure, else 0.
  int Finish();
  /// Renames the finished file over the target; the errno of a failure, else 0.
  int Publish();

 private:
  std::string m_target;
  std::string m_path;
  int m_fd = -1;
  int m_error = 0;
  bool m_published = false;
};

} // namespace store
