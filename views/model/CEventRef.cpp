/*
 * Looks up block entries by linear search, either by an entry's own position or by the block whose
 * events it shows. The cursor searches are resumable, so a caller can visit every match by calling
 * again with the same cursor.
 */
#include "views/model/CEventRef.h"

namespace views {

CEventRef* CEventRefList::Find(song::Position track, song::Position key) {
  for (const auto& entry : Elements())
    if (entry->track == track && entry->block == key) return entry.get();
  return nullptr;
}

namespace {

template <class Match>
CEventRef* FindFrom(CEventRefList& list, CEventRefList::Position& cursor, Match match) {
  while (cursor != list.End()) {
    // The cursor advances before the test, so the next call starts after the entry returned;
    // otherwise a caller's loop would get the same entry forever.
    CEventRef* entry = (cursor++)->get();
    if (match(*entry)) return entry;
  }
  return nullptr;
}

} // namespace

CEventRef* FindEventRef(CEventRefList& list, CEventRefList::Position& cursor, song::Position track,
                        song::Position key) {
  return FindFrom(list, cursor, [&](const CEventRef& e) {
    // A link entry is compared by its target only, so asking for the link's own position does not
    // find it here, while CEventRefList::Find does.
    return e.IsLink() ? e.info.linkTrack == track && e.info.linkBlock == key
                      : e.track == track && e.block == key;
  });
}

CEventRef* FindLinkRef(CEventRefList& list, CEventRefList::Position& cursor, song::Position track) {
  return FindFrom(list, cursor, [&](const CEventRef& e) { return e.IsLink() && e.info.linkTrack == track; });
}

} // namespace views
