#pragma once
// Which packages are books, and their titles once known: an ordered map from package GUID to
// book title (empty until known). Stored as BookList.idx: String "BookList 2.0", U32 n, n pairs
// (GUID, title), String "End"; a "BookList 1.0" file (GUIDs only) is read too and written back
// as 2.0. Written at every save. [any thread]

#include <map>
#include <mutex>
#include <string>

class CArchive;

namespace library {

class CBookList {
 public:
  bool Contains(const std::u16string& guid) const;
  /// Adds the GUID with an empty title; a present GUID keeps its title.
  void InsertKey(const std::u16string& guid);
  /// The title of a present GUID (answers whether it is non-empty); empty and false otherwise.
  bool GetTitle(const std::u16string& guid, std::u16string& title) const;
  bool HasTitle(const std::u16string& guid) const;
  /// Sets the title of a present GUID; false for an absent one.
  bool SetTitleIfPresent(const std::u16string& guid, const std::u16string& title);
  void Clear();
  std::size_t Count() const;

  /// Empties the list and reads the file (an unknown marker reads as empty).
  void Load(const std::string& path);
  /// Writes the file; false when it could not be written.
  bool Save(const std::string& path);

 private:
  void Serialize(CArchive& ar);

  mutable std::mutex m_lock;
  std::map<std::u16string, std::u16string> m_titles;
};

} // namespace library
