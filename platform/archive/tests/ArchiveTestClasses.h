#pragma once
// Serialisable classes for the archive tests and the archive fuzzer.

#include "platform/archive/CObList.h"

#include <string>

namespace archivetest {

/// Schema 1, not versionable: a pitch and a name.
class CGoldenNote : public CObject {
  DECLARE_SERIAL(CGoldenNote)

 public:
  CGoldenNote() = default;
  CGoldenNote(LONG pitch, std::string name) : m_pitch(pitch), m_name(std::move(name)) {}
  void Serialize(CArchive& ar) override;

  LONG m_pitch = 0;
  std::string m_name;
};

/// Versionable schema 2: a kind and a position; schema 1 stored only the kind.
class CGoldenMarker : public CObject {
  DECLARE_SERIAL(CGoldenMarker)

 public:
  CGoldenMarker() = default;
  CGoldenMarker(WORD kind, double position) : m_kind(kind), m_position(position) {}
  void Serialize(CArchive& ar) override;

  WORD m_kind = 0;
  double m_position = -1.0;
};

/// Schema 1: a name and a list of children that the group owns and deletes.
class CGoldenGroup : public CObject {
  DECLARE_SERIAL(CGoldenGroup)

 public:
  CGoldenGroup() = default;
  ~CGoldenGroup() override;
  void Serialize(CArchive& ar) override;

  std::string m_name;
  CObList m_children;
};

/// Creatable by name but not storable (schema 0xFFFF).
class CGoldenPlain : public CObject {
  DECLARE_DYNCREATE(CGoldenPlain)
};

/// Deletes every distinct object of `list` (a list may hold one object twice) and empties it.
void DeleteDistinct(CObList& list);

} // namespace archivetest
