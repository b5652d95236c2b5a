#include "control/filelocations.h"

#include <unistd.h>

#include <cstdlib>

namespace trevalk {
namespace {

namespace fs = std::filesystem;

// Every set of data files holds the language file; it marks a folder of data files.
constexpr const char* kMarkerFile = "lang.cfg";

bool HoldsDataFiles(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / kMarkerFile, error);
}

bool Writable(const fs::path& folder) {
    return ::access(folder.c_str(), W_OK) == 0;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

FileLocations LocateFiles(const fs::path& programFile, const fs::path& installedData,
                          const std::string& configHome, const std::string& home,
                          bool programFolderWritable) {
    FileLocations found;
    const fs::path programFolder = programFile.parent_path();
    const std::string programName = programFile.stem().string();
    const fs::path shareFolder = (programFolder / installedData).lexically_normal();
    found.installed = !HoldsDataFiles(programFolder) && HoldsDataFiles(shareFolder);
    // With no data files anywhere the program's folder stays the place to look, so that
    // the messages about missing files name it.
    found.dataFolder = found.installed ? shareFolder : programFolder;
    found.helpFile = found.dataFolder / (programName + ".hlp");
    const std::string settingsName = programName + ".INI";
    if (!found.installed && programFolderWritable) {
        found.settingsFile = programFolder / settingsName;
        return found;
    }
    // The XDG base directory rules: a relative XDG_CONFIG_HOME is ignored.
    fs::path config;
    if (!configHome.empty() && fs::path(configHome).is_absolute()) {
        config = configHome;
    } else if (!home.empty()) {
        config = fs::path(home) / ".config";
    }
    if (!config.empty()) found.settingsFile = config / "Trevalk" / settingsName;
    return found;
}

fs::path ProgramFile() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path("./program") : program;
}

FileLocations ProgramFileLocations() {
    const fs::path program = ProgramFile();
    return LocateFiles(program, TREVALK_INSTALLED_DATA_DIR, Environment("XDG_CONFIG_HOME"),
                       Environment("HOME"), Writable(program.parent_path()));
}

}  // namespace trevalk
