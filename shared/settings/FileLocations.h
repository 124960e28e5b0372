#pragma once
// The fixed file locations of the content side below the data folder D (the FileLocations
// value "datapath"). Paths are UTF-8 and joined with "/"; folders are created when missing,
// and a location is returned even when its folder could not be made. [any thread]

#include <string>

namespace settings {

/// The data folder D. When "datapath" is missing or empty, the common application data folder
/// (sys::CommonAppDataFolder) is stored as "datapath" and used. The folder is created when it
/// does not exist. Empty when there is no data folder at all.
std::string GetDataPath();

/// D + "/CMLFolder/" (the PML and CML folders are one folder).
std::string GetPMLFolder();
std::string GetCMLFolder();
/// D + "/Packages/".
std::string GetPackagesFolder();
/// D + "/PackageConfig/": the catalogue store's folder.
std::string GetPackageCatalogFolder();
/// D + "/PackageConfig/PackageList.xml".
std::string GetPackageListPath();
/// D + "/PackageConfig/ServerConfiguration.xml".
std::string GetServerConfigurationPath();
/// D + "/Content/Page.css".
std::string GetCSSStyleSheetPath();
/// D + "/Content/Page.xsl".
std::string GetXSLStyleSheetPath();

/// The path of the file `fileName`: the FileLocations value `valueName` when it names an
/// existing file; else the folder below D (searched depth first, case-insensitively) that
/// holds such a file + "/" + fileName; else `fallbackFolder` + "/" + fileName when
/// `fallbackFolder` is given (not null); else empty.
std::string FindFileLocation(const std::string& fileName, const wchar_t* valueName,
                             const char* fallbackFolder);

} // namespace settings
