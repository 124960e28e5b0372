/*
 * Sorts command line arguments into folders and files by extension, collects the packages lying
 * directly in those folders, and looks for a registration switch in a command line. Classify
 * builds the lists, and AddPackagesOfFolders runs on them afterwards, since it joins file names
 * straight onto the closing slash that Classify gave each folder. The switch search uses none of
 * the lists.
 */
#include "reporter/courier/CCourierFileLists.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <strings.h>

#include <dirent.h>
#include <sys/stat.h>

namespace courier {
namespace fs = std::filesystem;

CCourierFileLists CCourierFileLists::Classify(const std::vector<std::string>& arguments) {
  CCourierFileLists lists;
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;
    std::error_code error;
    if (fs::is_directory(argument, error)) {
      std::string folder = fs::absolute(argument, error).lexically_normal().string();
      if (!folder.ends_with('/')) folder += '/';
      lists.folders.push_back(folder);
      continue;
    }
    const std::size_t slash = argument.rfind('/');
    const std::size_t dot = argument.rfind('.');
    // A dot before the last slash belongs to a folder name: "a.b/file" has no extension and goes
    // to the others.
    const std::string extension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? argument.substr(dot) : "";
    if (extension == ".dpk") lists.packages.push_back(argument);
    else if (extension == ".xml") lists.xmlFiles.push_back(argument);
    else if (extension == ".dmp") lists.crashDumps.push_back(argument);
    else if (extension == ".txt") lists.dataDumps.push_back(argument);
    else lists.others.insert(argument);
  }
  return lists;
}

void CCourierFileLists::AddPackagesOfFolders() {
  for (const std::string& folder : folders) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) continue;
    while (const dirent* entry = ::readdir(dir.get())) {
      const std::string name = entry->d_name;
      if (name.starts_with('.') || name.size() < 4 || ::strcasecmp(name.c_str() + name.size() - 4, ".dpk") != 0)
        continue;
      struct stat node {};
      // lstat does not follow links, so a symbolic link named x.dpk is left out.
      if (::lstat((folder + name).c_str(), &node) == 0 && S_ISREG(node.st_mode)) packages.push_back(folder + name);
    }
  }
}

RegistrationSwitch FindRegistrationSwitch(std::string_view commandLine) {
  // Blanks that end the line are no part of a switch.
  while (!commandLine.empty() && (commandLine.back() == ' ' || commandLine.back() == '\t')) commandLine.remove_suffix(1);
  for (std::size_t at = commandLine.find_first_of("-/"); at != std::string_view::npos;
       at = commandLine.find_first_of("-/", at + 1)) {
    const std::string_view rest = commandLine.substr(at + 1);
    // The switch must fill the rest of the line: "app -RegServer" matches, "-RegServer x" does
    // not.
    if (rest.size() == 11 && ::strncasecmp(rest.data(), "UnregServer", 11) == 0) return RegistrationSwitch::UnregServer;
    if (rest.size() == 9 && ::strncasecmp(rest.data(), "RegServer", 9) == 0) return RegistrationSwitch::RegServer;
  }
  return RegistrationSwitch::None;
}

} // namespace courier
