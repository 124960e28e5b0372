/*
 * Turns a POSIX locale name into a numeric language identifier. The name comes from the
 * environment, is cut down to language and country, and is looked up in a constant table, first
 * whole and then by language alone. The environment is read afresh on each query, so a changed
 * variable shows in the next result.
 */
#include "platform/sys/LanguageId.h"

#include <cstdlib>
#include <string>

namespace sys {
namespace {

struct LocaleEntry {
  std::string_view name;  ///< "ll_CC", or "ll" for the language's main identifier
  std::uint16_t id;
};

constexpr std::uint16_t kEnglishUs = 0x0409;

// The low ten bits of an id are the primary language, the bits above them the sublanguage: de_AT,
// 0x0C07, is language 0x07 with sublanguage 3. A language needs its bare "ll" entry as well,
// because the fallback for an unlisted country searches for exactly that. Names match
// case-sensitively.
constexpr LocaleEntry kLocales[] = {
    {"ar", 0x0401},    {"ar_SA", 0x0401}, {"ar_EG", 0x0C01}, {"bg", 0x0402},    {"bg_BG", 0x0402},
    {"ca", 0x0403},    {"ca_ES", 0x0403}, {"zh", 0x0804},    {"zh_CN", 0x0804}, {"zh_TW", 0x0404},
    {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"cs", 0x0405},    {"cs_CZ", 0x0405}, {"da", 0x0406},
    {"da_DK", 0x0406}, {"de", 0x0407},    {"de_DE", 0x0407}, {"de_CH", 0x0807}, {"de_AT", 0x0C07},
    {"de_LU", 0x1007}, {"el", 0x0408},    {"el_GR", 0x0408}, {"en", 0x0409},    {"en_US", 0x0409},
    {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409}, {"en_IE", 0x1809},
    {"en_ZA", 0x1C09}, {"en_IN", 0x4009}, {"es", 0x0C0A},    {"es_ES", 0x0C0A}, {"es_MX", 0x080A},
    {"es_AR", 0x2C0A}, {"fi", 0x040B},    {"fi_FI", 0x040B}, {"fr", 0x040C},    {"fr_FR", 0x040C},
    {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C}, {"he", 0x040D},
    {"he_IL", 0x040D}, {"hu", 0x040E},    {"hu_HU", 0x040E}, {"is", 0x040F},    {"is_IS", 0x040F},
    {"it", 0x0410},    {"it_IT", 0x0410}, {"it_CH", 0x0810}, {"ja", 0x0411},    {"ja_JP", 0x0411},
    {"ko", 0x0412},    {"ko_KR", 0x0412}, {"nl", 0x0413},    {"nl_NL", 0x0413}, {"nl_BE", 0x0813},
    {"nb", 0x0414},    {"nb_NO", 0x0414}, {"nn", 0x0814},    {"nn_NO", 0x0814}, {"pl", 0x0415},
    {"pl_PL", 0x0415}, {"pt", 0x0816},    {"pt_PT", 0x0816}, {"pt_BR", 0x0416}, {"ro", 0x0418},
    {"ro_RO", 0x0418}, {"ru", 0x0419},    {"ru_RU", 0x0419}, {"hr", 0x041A},    {"hr_HR", 0x041A},
    {"sk", 0x041B},    {"sk_SK", 0x041B}, {"sv", 0x041D},    {"sv_SE", 0x041D}, {"sv_FI", 0x081D},
    {"th", 0x041E},    {"th_TH", 0x041E}, {"tr", 0x041F},    {"tr_TR", 0x041F}, {"id", 0x0421},
    {"id_ID", 0x0421}, {"uk", 0x0422},    {"uk_UA", 0x0422}, {"sl", 0x0424},    {"sl_SI", 0x0424},
    {"et", 0x0425},    {"et_EE", 0x0425}, {"lv", 0x0426},    {"lv_LV", 0x0426}, {"lt", 0x0427},
    {"lt_LT", 0x0427}, {"vi", 0x042A},    {"vi_VN", 0x042A}, {"hi", 0x0439},    {"hi_IN", 0x0439},
};

// Returns 0 for "not found", so no table entry may use 0 as its id.
std::uint16_t Lookup(std::string_view name) {
  for (const LocaleEntry& entry : kLocales) {
    if (entry.name == name) return entry.id;
  }
  return 0;
}

} // namespace

std::uint16_t LanguageIdOfLocale(std::string_view localeName) {
  // "ll_CC.codeset@modifier": the codeset and modifier do not change the language.
  const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
  if (const std::uint16_t id = Lookup(base)) return id;
  // "de_XX.UTF-8" fails as "de_XX" and then matches "de", giving 0x0407. Without a '_' the find
  // yields npos and the whole name is tried again.
  if (const std::uint16_t id = Lookup(base.substr(0, base.find('_')))) return id;
  return kEnglishUs;
}

std::string UserLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable set to an empty string counts as unset, so the search moves on to the next one.
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::uint16_t GetSystemDefaultLangID() { return LanguageIdOfLocale(UserLocaleName()); }

} // namespace sys
