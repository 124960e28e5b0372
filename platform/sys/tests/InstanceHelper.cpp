// A second process for the single-instance tests:
//   sys_instance_helper first <folder>         becomes the first instance, prints "first",
//                                               waits for one hand-over, prints "got:<line>"
//   sys_instance_helper crash <folder>         becomes the first instance, prints "first" and
//                                               ends without cleaning up (a crash)
//   sys_instance_helper second <folder> <line> hands <line> over; exit 0 when delivered
// Exit code 3: the process did not get the role it was started for.

#include "platform/sys/Event.h"
#include "platform/sys/SingleInstance.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) {
    return 64;
  }
  const std::string mode = argv[1];
  sys::SingleInstance instance(argv[2]);
  const sys::InstanceRole role = instance.Acquire();
  if (mode == "second") {
    if (role != sys::InstanceRole::Second || argc < 4) {
      return 3;
    }
    return instance.HandOverCommandLine(argv[3]) == sys::HandOverResult::Delivered ? 0 : 2;
  }
  if (role != sys::InstanceRole::First) {
    return 3;
  }
  std::printf("first\n");
  std::fflush(stdout);
  if (mode == "crash") {
    _exit(0);
  }
  sys::Event received(sys::EventReset::Manual);
  std::string line;
  instance.StartListening([&](const std::string& commandLine) {
    line = commandLine;
    received.Set();
  });
  if (received.Wait(20000) != sys::WAIT_OBJECT_0) {
    return 4;
  }
  std::printf("got:%s\n", line.c_str());
  return 0;
}
