// zolm_courier: the error reporter, started by the crash handler with the report's files.
#include "reporter/ui/zolm_courierApp.h"

int main(int argc, char** argv) { return courier::zolm_courierApp::Run(argc, argv); }
