#pragma once
// Where the binding sends the few messages that it shows the user instead of throwing.

#include <functional>
#include <string>

namespace schema {

/// Receives a message the binding would show in a message box ("No access to attributes").
using MessageSink = std::function<void(const std::string& text)>;

/// Replaces the sink (an empty function restores the default, which writes to stderr).
/// Returns the previous sink. [one thread at a time]
MessageSink SetMessageSink(MessageSink sink);

/// Sends `text` to the current sink.
void ShowMessage(const std::string& text);

} // namespace schema
