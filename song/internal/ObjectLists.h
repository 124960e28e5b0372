#pragma once
// The archive form of the song's object lists: a count, then each object with its class tag.
// Loading builds a new list and swaps it in only when every object was read; every object must
// be a new one of the expected class (no references), so that each has exactly one owner.

#include "platform/archive/CArchive.h"
#include "song/PosList.h"

#include <memory>
#include <string>

namespace song::internal {

template <class T>
void StoreObjectList(CArchive& ar, const PosList<T>& list) {
  ar.WriteCount(list.GetCount());
  for (Position p = list.GetHeadPosition(); p; p = p->next) ar.WriteObject(list.GetAt(p));
}

template <class T>
void LoadObjectList(CArchive& ar, PosList<T>& out) {
  const DWORD count = ar.ReadCount();
  PosList<T> loaded;
  for (DWORD i = 0; i < count; ++i) {
    bool created = false;
    CObject* object = ar.ReadObject(T::GetThisClass(), &created);
    if (!object || !created) {
      if (created) delete object;
      throw CArchiveException(CArchiveException::badClass,
                              std::string("expected a new ") + T::GetThisClass()->m_lpszClassName +
                                  " object",
                              ar.Position());
    }
    loaded.AddTail(std::unique_ptr<T>(static_cast<T*>(object)));
  }
  out.Swap(loaded);
}

} // namespace song::internal
