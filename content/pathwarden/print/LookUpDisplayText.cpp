#include "content/pathwarden/print/LookUpDisplayText.h"

#include "content/navigation/BstrText.h"
#include "content/resources/IAssetshelf.h"
#include "platform/com/ComRuntime.h"

namespace pathwarden {

std::string LookUpDisplayText(const std::string& text) {
  com::ComPtr<IAssetshelf> assetshelf;
  if (FAILED(com::CreateInstance(resources::kClsidResources, assetshelf, CLSCTX_ALL)) || !assetshelf) return text;
  navigation::OwnedBstr answer;
  if (FAILED(assetshelf->GetStringResourceByName(navigation::OwnedBstr(text).Get(), answer.Out()))) return text;
  return answer.Text();
}

} // namespace pathwarden
