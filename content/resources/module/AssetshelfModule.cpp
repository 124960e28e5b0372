// The entry points of the module "Assetshelf": the resource library object (free-threaded) and
// the event messages of the program's event source, whose message file the module is.
#include "content/resources/Resources.h"
#include "platform/com/ComModule.h"

namespace {

const com::ClassEntry kClasses[] = {
    {resources::kClsidResources, "Assetshelf.Resources.1", "Assetshelf.Resources", "Free",
     "Resources Class", &com::CreateInstanceOf<resources::Resources>},
};

} // namespace

ZOLM_COM_MODULE(kClasses)

/// The text of event message `id` (3 or 4), or null: the module serves as the message file of
/// the program's event source.
extern "C" [[gnu::visibility("default")]] const char* AssetshelfEventMessage(std::uint32_t id) {
  return resources::EventMessageText(id);
}
