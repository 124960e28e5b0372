#pragma once
// The row entries of the song window: CTrkObj shows one track, CTrkFolder one folder of tracks
// (all tracks whose info carries its folder number) with the folder's entries as children.

#include "song/PosList.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace views {

inline constexpr std::int32_t kMinRowHeight = 10;

class CTrkObj {
 public:
  using Children = std::vector<std::unique_ptr<CTrkObj>>;

  CTrkObj(std::int32_t height, song::Position track, std::int32_t folderNumber)
      : m_height(height < kMinRowHeight ? kMinRowHeight : height),
        m_track(track),
        m_folderNumber(folderNumber) {}
  virtual ~CTrkObj() = default;
  CTrkObj(const CTrkObj&) = delete;
  CTrkObj& operator=(const CTrkObj&) = delete;

  /// The entry showing `track`: this one, or for a folder one of its direct children.
  virtual CTrkObj* Find(song::Position track) { return m_track == track ? this : nullptr; }
  /// The children shown as rows (`all` false) or all of them; none for a track entry.
  virtual std::span<const std::unique_ptr<CTrkObj>> GetChildren(bool /*all*/) const { return {}; }
  /// Flips a folder's expanded flag and answers the new value; a track entry does nothing.
  virtual bool ToggleExpanded() { return false; }
  virtual bool IsFolder() const { return false; }

  std::int32_t GetFolderNumber() const { return m_folderNumber; }
  std::int32_t Height() const { return m_height; }
  /// Stores the height, never below 10 pixels.
  void SetHeight(std::int32_t height) { m_height = height < kMinRowHeight ? kMinRowHeight : height; }
  /// The track shown; null for a folder.
  song::Position Track() const { return m_track; }
  void SetTrack(song::Position track) { m_track = track; }

 private:
  std::int32_t m_height;
  song::Position m_track;
  std::int32_t m_folderNumber;
};

class CTrkFolder : public CTrkObj {
 public:
  CTrkFolder(std::int32_t height, std::int32_t folderNumber, bool expanded)
      : CTrkObj(height, nullptr, folderNumber), m_expanded(expanded) {}

  CTrkObj* Find(song::Position track) override;
  std::span<const std::unique_ptr<CTrkObj>> GetChildren(bool all) const override;
  bool ToggleExpanded() override { return m_expanded = !m_expanded; }
  bool IsFolder() const override { return true; }

  bool IsExpanded() const { return m_expanded; }
  /// Appends a child entry (owned). Throws std::bad_alloc.
  void AddChild(std::unique_ptr<CTrkObj> child) { m_children.push_back(std::move(child)); }
  /// Takes out the child showing `track`; false when none does.
  bool RemoveChild(song::Position track);

 private:
  bool m_expanded;
  Children m_children;
};

} // namespace views
