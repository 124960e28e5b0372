#include "content/schema/internal/SafeParse.h"

#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"

#include <libxml/parser.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace schema::internal {
namespace {

// The parser's errors go to the FirstError that the context carries instead of stderr.
void CollectParseError(void* data, xmlErrorPtr error) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(data);
  static_cast<FirstError*>(ctxt->_private)->Take(error);
}

struct ParserContextDeleter {
  void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); }
};

std::string SystemError(const std::string& path) { return path + ": " + std::strerror(errno); }

} // namespace

void FirstError::Take(const xmlError* error) {
  if (error == nullptr || error->level < XML_ERR_ERROR || !message.empty() ||
      error->message == nullptr) {
    return;
  }
  message = error->message;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
}

xmlDocPtr ParseBytes(const std::string& bytes, const std::string& url) {
  if (bytes.empty()) {
    throw CNodeException(0, "Document is empty");
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    throw CNodeException(0, "Document is too large");
  }
  std::unique_ptr<xmlParserCtxt, ParserContextDeleter> ctxt(xmlNewParserCtxt());
  if (!ctxt) {
    throw DomError(E_OUTOFMEMORY, "cannot create an XML parser");
  }
  FirstError errors;
  ctxt->_private = &errors;
  ctxt->sax->serror = CollectParseError;
  // No NOENT (entities stay references, external ones are never fetched), no DTDLOAD, no
  // network; no dictionary, so that nodes can move between documents freely.
  const int options = XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOWARNING;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()),
                                    url.c_str(), nullptr, options);
  if (doc != nullptr && (!ctxt->wellFormed || !ctxt->nsWellFormed)) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  if (doc == nullptr) {
    throw CNodeException(0, errors.message.empty() ? "Document is not well-formed" : errors.message);
  }
  if (xmlDocGetRootElement(doc) == nullptr) {
    xmlFreeDoc(doc);
    throw CNodeException(0, "Document is empty");
  }
  return doc;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw CNodeException(0, SystemError(path));
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) {
    throw CNodeException(0, SystemError(path));
  }
  return bytes.str();
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".tmpXXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    throw DomError(STG_E_WRITEFAULT, SystemError(path));
  }
  fchmod(fd, 0644);
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    ok = n > 0;
    done += ok ? static_cast<std::size_t>(n) : 0;
  }
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string message = SystemError(path);
    unlink(temporary.c_str());
    throw DomError(STG_E_WRITEFAULT, message);
  }
}

} // namespace schema::internal
