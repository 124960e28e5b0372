#include "content/store/PackageChecks.h"

#include "content/store/Md5.h"
#include "content/store/MemberNames.h"
#include "content/store/PackageManifest.h"
#include "content/store/StoreCodes.h"

#include <algorithm>

namespace store {

namespace {

// Deflate packs at most about 1032:1; a large member packed far beyond what real content
// packs to is a bomb, refused before it is inflated.
constexpr std::uint64_t kBombFloor = 16ull * 1024 * 1024;
constexpr std::uint64_t kMostPacking = 200;

HRESULT Fault(std::string& reason, std::string_view member, std::string_view what) {
  reason = "member \"" + std::string(member) + "\": " + std::string(what);
  return kPackageMissing;
}

/// The member that `name` names, checked to be a plain file; nullopt with `reason` set.
std::optional<std::uint64_t> PlainMember(const PackageArchive& archive, const std::string& name,
                                         std::string& reason) {
  const std::optional<std::uint64_t> index = archive.Find(name);
  if (!index) {
    Fault(reason, name, "it is not in the archive");
    return std::nullopt;
  }
  const std::optional<MemberInfo> info = archive.Info(*index);
  if (!info) {
    Fault(reason, name, "its header cannot be read");
    return std::nullopt;
  }
  if (info->kind != MemberKind::File) {
    Fault(reason, name, info->kind == MemberKind::Link ? "it is a symbolic link" : "it is a folder");
    return std::nullopt;
  }
  if (info->size > kBombFloor && info->size / std::max<std::uint64_t>(info->packedSize, 1) > kMostPacking) {
    Fault(reason, name, "it would inflate to " + std::to_string(info->size) + " bytes from " +
                            std::to_string(info->packedSize) + ": more than any content packs (a ZIP bomb)");
    return std::nullopt;
  }
  return index;
}

} // namespace

HRESULT VerifyArchive(const PackageArchive& archive, std::string& reason) {
  if (!archive.DuplicateName().empty()) {
    return Fault(reason, archive.DuplicateName(), "the archive holds more than one member of this name");
  }
  const std::optional<std::uint64_t> manifestIndex = PlainMember(archive, kManifestMember, reason);
  if (!manifestIndex) return kPackageMissing;
  std::vector<std::uint8_t> manifestBytes;
  std::string error;
  if (!archive.ReadWhole(*manifestIndex, manifestBytes, error)) {
    return Fault(reason, kManifestMember, error);
  }
  PackageManifest manifest;
  if (!ParsePackageManifest(manifestBytes, manifest, error)) return Fault(reason, kManifestMember, error);
  if (!manifest.hasFileList) return Fault(reason, kManifestMember, "it has no PackageFileList");

  for (const ManifestFile& file : manifest.files) {
    if (!file.fileName) continue;
    const std::string& name = *file.fileName;
    if (const std::string unsafe = UnsafeMemberReason(name); !unsafe.empty()) {
      return Fault(reason, name, unsafe);
    }
    if (!file.hash) return Fault(reason, name, "the manifest gives no CryptographicHash");
    const std::optional<std::uint64_t> index = PlainMember(archive, name, reason);
    if (!index) return kPackageMissing;
    Md5 digest;
    if (!archive.ReadChunks(*index, [&](std::span<const std::uint8_t> chunk) { digest.Update(chunk); },
                            error)) {
      return Fault(reason, name, error);
    }
    if (Md5ToHex(digest) != *file.hash) {
      return Fault(reason, name, "its MD5 digest differs from the manifest's");
    }
  }
  reason.clear();
  return S_OK;
}

HRESULT ReadFirstMember(const PackageArchive& archive, std::vector<std::uint8_t>& bytes,
                        std::string& reason) {
  bytes.clear();
  if (archive.Count() == 0) {
    reason = "the archive has no member";
    return kPackageMissing;
  }
  const std::optional<MemberInfo> info = archive.Info(0);
  if (!info) {
    reason = "the first member's header cannot be read";
    return kPackageMissing;
  }
  if (info->kind != MemberKind::File) {
    return Fault(reason, info->name, info->kind == MemberKind::Link ? "it is a symbolic link" : "it is a folder");
  }
  std::string error;
  if (!archive.ReadWhole(0, bytes, error)) return Fault(reason, info->name, error);
  return S_OK;
}

} // namespace store
