/*
 * Keeps one process-wide message sink and passes each text to it, or to stderr while the sink is
 * empty.
 */
#include "content/schema/SchemaMessages.h"

#include <cstdio>
#include <utility>

namespace schema {
namespace {

// Built on first use, so static initialisers can call it.
MessageSink& CurrentSink() {
  static MessageSink sink;
  return sink;
}

} // namespace

MessageSink SetMessageSink(MessageSink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

void ShowMessage(const std::string& text) {
  if (CurrentSink()) {
    CurrentSink()(text);
  } else {
    std::fprintf(stderr, "zolm schema: %s\n", text.c_str());
  }
}

} // namespace schema
