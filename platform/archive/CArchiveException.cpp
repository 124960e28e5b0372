/*
 * Formats the message with its offset at construction, so what() only returns it.
 */
#include "platform/archive/CArchiveException.h"

CArchiveException::CArchiveException(Cause cause, std::string message, std::uint64_t offset)
    : m_cause(cause), m_offset(offset),
      m_text("archive offset " + std::to_string(offset) + ": " + std::move(message)) {}
