#pragma once
// A fresh folder for one test, removed with everything in it afterwards, and a scoped change
// of one environment variable.

#include <optional>
#include <string>

namespace sys::test {

class TestFolder {
public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::string& Path() const { return m_path; }

private:
  std::string m_path;
};

/// Sets (or, with no value, unsets) an environment variable until the guard ends.
class ScopedEnv {
public:
  ScopedEnv(const char* name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string m_name;
  std::optional<std::string> m_previous;
};

} // namespace sys::test
