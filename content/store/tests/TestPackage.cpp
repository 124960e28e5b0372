/*
 * Builds the packages the store tests run on and damages them on request. Archives are written
 * with libzip from members held in memory, with manifest text made to match them or to differ.
 * Finished archives can then be changed on disk, either by editing header bytes directly or by a
 * Python script that appends a member. Failures to build an archive throw, while the command
 * helpers report through a status, so a test can skip when a tool is absent.
 */
#include "content/store/tests/TestPackage.h"

#include "content/store/Md5.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zip.h>

namespace store::testing {

namespace {

// Reads four bytes with the lowest first, as ZIP headers store them: 78 56 34 12 gives 0x12345678.
// The cast to an unsigned byte keeps values from 0x80 up from being sign-extended over the higher
// bits.
std::uint32_t Load32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// Carries pass between the bytes, so FF 00 00 00 plus 1 becomes 00 01 00 00. The sum wraps at 32
// bits, and the field keeps its width.
void Add32(std::string& bytes, std::size_t at, std::uint32_t delta) {
  const std::uint32_t value = Load32(bytes, at) + delta;
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

} // namespace

void WriteArchive(const std::string& path, const std::vector<TestMember>& members) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) throw std::runtime_error("cannot create " + path);
  for (const TestMember& member : members) {
    zip_int64_t index = -1;
    if (member.kind == TestMember::Kind::Folder) {
      index = zip_dir_add(archive, member.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close,
      // so the members must stay unchanged until then.
      zip_source_t* source = zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
      index = source ? zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
      // zip_file_add takes over the source only when it succeeds; after a failure it must be freed
      // here.
      if (index < 0 && source) zip_source_free(source);
    }
    if (index < 0) {
      zip_discard(archive);
      throw std::runtime_error("cannot add " + member.name + ": " + zip_strerror(archive));
    }
    if (member.stored) zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
    if (member.kind == TestMember::Kind::Link) {
      // The upper 16 bits of the external attributes hold the Unix mode. The link type there is
      // what makes the entry a symbolic link, with the member's bytes as its target.
      zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
  }
  // The file is written only now. A failed close leaves the archive open, so it is discarded, and
  // the message is copied first because it belongs to the archive.
  if (zip_close(archive) != 0) {
    const std::string error = zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path + ": " + error);
  }
}

// Names and hashes go into the XML as they are, without escaping, so they must not contain quotes,
// "&" or "<". An empty list still writes an empty PackageFileList element; withFileList set to
// false leaves the element out.
std::string ManifestText(const std::vector<ManifestEntry>& files,
                         const std::vector<std::string>& catalogs, bool withFileList) {
  std::ostringstream text;
  text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       << "<PackageManifest xmlns=\"urn:schemas-corvane:nerb\" Version=\"1.0\" PackageCode=\"P1\""
       << " ModificationTime=\"2003-01-24T10:21:35.000\">\n";
  if (withFileList) {
    text << "  <PackageFileList>\n";
    for (const ManifestEntry& file : files) {
      text << "    <PackageFile";
      // An empty field drops its attribute altogether, which lets a test make an entry without a
      // name or without a hash.
      if (!file.fileName.empty()) text << " FileName=\"" << file.fileName << "\"";
      if (!file.hash.empty()) text << " CryptographicHash=\"" << file.hash << "\"";
      text << "/>\n";
    }
    text << "  </PackageFileList>\n";
  }
  text << "  <InitialPackageCatalogList>\n";
  for (const std::string& catalog : catalogs) {
    text << "    <InitialPackageCatalog FileName=\"" << catalog << "\"/>\n";
  }
  text << "  </InitialPackageCatalogList>\n</PackageManifest>\n";
  return text.str();
}

bool AppendMember(AppendedMember kind, const std::string& path, const std::string& name) {
  // The second branch compresses one block of 64 MiB of zeros and repeats the result 16 times, for
  // a member that unpacks to 1 GiB from little data. The full flush makes each copy independent of
  // the one before. The script is passed to the shell in single quotes, so it must not contain any
  // itself.
  static constexpr char kScript[] = R"(
import sys, warnings, zipfile, zlib
warnings.simplefilter("ignore")
kind, path, name = sys.argv[1:4]
with zipfile.ZipFile(path, "a") as z:
    if kind == "duplicate":
        z.writestr(name, b"a second member of the same name")
    else:
        block, count = 64 << 20, 16
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        zeros = bytes(block)
        piece = packer.compress(zeros) + packer.flush(zlib.Z_FULL_FLUSH)
        data = piece * count + b"\x03\x00"
        crc = 0
        for _ in range(count):
            crc = zlib.crc32(zeros, crc)
        info = zipfile.ZipInfo(name, (2024, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.file_size, info.compress_size, info.CRC = block * count, len(data), crc
        z.fp.seek(z.start_dir)
        info.header_offset = z.fp.tell()
        z.fp.write(info.FileHeader())
        z.fp.write(data)
        z.start_dir = z.fp.tell()
        z.filelist.append(info)
        z.NameToInfo[name] = info
        z._didModify = True
)";
  int status = 0;
  RunCommand("/usr/bin/python3 -c '" + std::string(kScript) + "' " +
                 (kind == AppendedMember::Duplicate ? "duplicate" : "bomb") + " '" + path + "' '" + name + "'",
             &status);
  return status == 0;
}

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  // With an error code a missing folder gives an empty list instead of an exception. Only file
  // names are kept, so files of the same name in different subfolders appear as repeated entries.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

std::vector<TestMember> WithManifest(std::vector<TestMember> members, const std::string& extraManifest) {
  std::string files;
  for (const TestMember& member : members) {
    // A test that brings its own manifest keeps it: the members are returned unchanged and
    // extraManifest is not used.
    if (member.name == "PackageManifest.enc") return members;
    std::string listed = member.name;
    // Manifests list paths with "\" while archives store "/", so media/a.bin is listed as
    // media\a.bin.
    for (char& c : listed) c = c == '/' ? '\\' : c;
    files += "<PackageFile FileName=\"" + listed + "\" CryptographicHash=\"" + DigestOf(member.bytes) + "\"/>";
  }
  members.insert(members.begin(),
                 {"PackageManifest.enc", "<PackageManifest xmlns=\"urn:schemas-corvane:nerb\"><PackageFileList>" +
                                             files + "</PackageFileList>" + extraManifest + "</PackageManifest>"});
  return members;
}

std::string DigestOf(const std::string& bytes) {
  Md5 digest;
  digest.Update({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  return Md5ToHex(digest);
}

// Adds one to the field in the local and in the central header, so that both agree with each other
// and only the data contradicts them.
void EditHeaderField(const std::string& path, const std::string& name, HeaderField field) {
  std::string bytes = ReadBytes(path);
  bool found = false;
  // Local headers: signature, name length at 26, name at 30; CRC at 14, size at 22.
  // Central headers: signature, name length at 28, name at 46; CRC at 16, size at 24.
  struct Layout {
    const char* signature;
    std::size_t nameLength, nameAt, crcAt, sizeAt;
  };
  for (const Layout& layout : {Layout{"PK\3\4", 26, 30, 14, 22}, Layout{"PK\1\2", 28, 46, 16, 24}}) {
    for (std::size_t at = bytes.find(layout.signature); at != std::string::npos;
         at = bytes.find(layout.signature, at + 4)) {
      const std::size_t length = static_cast<std::uint8_t>(bytes[at + layout.nameLength]) |
                                 static_cast<std::uint8_t>(bytes[at + layout.nameLength + 1]) << 8;
      // The signature bytes can also turn up inside member data, and other members have headers
      // too. Only a header with exactly this name is edited; for page1.xml the length bytes must
      // be 09 00.
      if (bytes.compare(at + layout.nameAt, length, name) != 0 || length != name.size()) continue;
      Add32(bytes, at + (field == HeaderField::Crc ? layout.crcAt : layout.sizeAt), 1);
      found = true;
    }
  }
  if (!found) throw std::runtime_error("no member " + name + " in " + path);
  WriteBytes(path, bytes);
}

// A file that cannot be opened reads as an empty string, with no error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs the command through the shell and collects its standard output only. The status is the exit
// code, or -1 when the command could not be started or was ended by a signal.
std::string RunCommand(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return output;
  }
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  // pclose waits for the command, so the output is read to its end first; a command blocked on a
  // full pipe would never finish.
  const int result = ::pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

bool HaveProgram(const std::string& program) {
  int status = 0;
  // "command -v" is built into the shell and exits with 0 only if the name can be run, so the
  // program itself is not started.
  RunCommand("command -v " + program + " >/dev/null 2>&1", &status);
  return status == 0;
}

} // namespace store::testing
