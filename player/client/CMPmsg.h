#pragma once
// CMPmsg: a copy of a player notification wrapped in an object, so that it travels as the hint
// object of a view update.

#include "platform/archive/CObject.h"
#include "player/PlayerContract.h"

namespace pluginclients {

class CMPmsg : public CObject {
  DECLARE_DYNAMIC(CMPmsg)

 public:
  CMPmsg() : m_msg(InitMPMsg()) {}
  /// A copy of `msg`.
  explicit CMPmsg(const tagMPMSG& msg) : m_msg(msg) {}
  const tagMPMSG& Msg() const { return m_msg; }
  tagMPMSG& Msg() { return m_msg; }

 private:
  tagMPMSG m_msg;
};

} // namespace pluginclients
