/*
 * Zeroes the event bytewise without freeing anything, so Clear must release first.
 */
#include "plugins/mixer/MPEventHolder.h"

#include <cstring>

namespace mixer {

void MPEventHolder::Zero() { std::memset(static_cast<void*>(&m_event), 0, sizeof(m_event)); }

}  // namespace mixer
