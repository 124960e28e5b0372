/*
 * Stores and loads the archive test classes: each Serialize handles both directions, and reading
 * must take the fields in the order storing wrote them. A group puts its name before its children,
 * and its destructor frees those children through DeleteDistinct.
 */
#include "platform/archive/tests/ArchiveTestClasses.h"

#include "platform/archive/CArchive.h"

#include <set>

namespace archivetest {

IMPLEMENT_SERIAL(CGoldenNote, CObject, 1)
IMPLEMENT_SERIAL(CGoldenMarker, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CGoldenGroup, CObject, 1)
IMPLEMENT_DYNCREATE(CGoldenPlain, CObject)

void CGoldenNote::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_pitch << m_name;
  } else {
    ar >> m_pitch >> m_name;
  }
}

void CGoldenMarker::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_kind << m_position;
  } else {
    ar >> m_kind;
    if (ar.GetObjectSchema() >= 2) ar >> m_position;
  }
}

CGoldenGroup::~CGoldenGroup() { DeleteDistinct(m_children); }

void CGoldenGroup::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_name;
  } else {
    ar >> m_name;
  }
  m_children.Serialize(ar);
}

void DeleteDistinct(CObList& list) {
  std::set<CObject*> seen;
  for (POSITION p = list.GetHeadPosition(); p;) {
    CObject* object = list.GetNext(p);
    // insert reports false for a pointer met before, so in a list of a, b, a the object a is
    // deleted once.
    if (seen.insert(object).second) delete object;
  }
  list.RemoveAll();
}

} // namespace archivetest
