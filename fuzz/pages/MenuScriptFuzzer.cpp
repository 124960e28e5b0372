// The menu-file reader over arbitrary bytes: the input is split at the line "--8<--" into the
// menu script and the component list its page plug-ins are looked up in; every entry read is
// then walked as the menu builder walks it.
#include "content/pages/CUIScript.h"
#include "content/pages/MenuKeywords.h"
#include "content/pages/ProgramActions.h"
#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"
#include "content/schema/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find("\n--8<--\n");
  const std::string script = input.substr(0, cut);
  schema::XmlDocumentPtr components;
  if (cut != std::string::npos) {
    try {
      components = schema::XmlDocument::Parse(input.substr(cut + 8), "components.xml");
    } catch (const schema::CNodeException&) {
    } catch (const schema::DomError&) {
    }
  }
  pages::CUIScript reader;
  reader.Parse(script, "menu.xml", components ? xmlDocGetRootElement(components->Get()) : nullptr);
  for (const pages::UIScriptEntry& entry : reader.Entries()) {
    pages::MenuKeywordOf(entry.title);
    pages::FindProgramAction(entry.action);
    for (const pages::ComponentRecord& record : entry.plugins) pages::FindParameter(record.parameters, "frametitle");
  }
  return 0;
}
