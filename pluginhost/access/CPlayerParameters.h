#pragma once
// CPlayerParameters: the player's IMPParameters. A parameter is found by its GUID in the
// parameter table (ParameterTable.h), in the table's order; each direction checks the value's
// size exactly and runs its handler. The player keeps a few values of its own (the setup word,
// the tempo's companion word, the last transposition set).

#include "pluginhost/access/ManagerPart.h"

#include <cstdint>

namespace song {
class CVelmoDoc;
}

namespace pluginhost::access {

/// Values the player keeps itself (initially 0).
struct KeptValues {
  std::uint32_t setupWord = 0;
  std::uint32_t tempoCompanion = 0;
  std::int32_t transpose = 0;
};

/// One parameter call as its handler sees it.
struct ParameterCall {
  CPluginManager& manager;
  KeptValues& kept;
  song::CVelmoDoc* doc;     ///< null when the player has no song
  LONGLONG time;
  LONGLONG* changeTime;     ///< gets only; may be null
  void* value;              ///< the value's bytes, of the checked size
  DWORD size;
};

class CPlayerParameters final : public ManagerPart<IMPParameters> {
 public:
  using ManagerPart::ManagerPart;
  HRESULT MPGetHostInfo(LPOLESTR* name, DWORD* version) override;
  HRESULT MPGetSongName(LPOLESTR* title, LPOLESTR* path) override;
  HRESULT MPGetParameter(REFGUID param, LONGLONG time, LONGLONG* changeTime, DWORD size,
                         void* value) override;
  HRESULT MPSetParameter(REFGUID param, LONGLONG time, DWORD size, const void* value) override;

  const KeptValues& Kept() const { return m_kept; }

 private:
  KeptValues m_kept;
};

} // namespace pluginhost::access
