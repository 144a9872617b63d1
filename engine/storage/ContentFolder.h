#pragma once
// The read-only content the programs ship with (settings defaults, catalogue, localisation table,
// remote configuration), found at run time so that a built or installed program runs anywhere:
// the folder given to Set (a program's --content), else $VELMOR_CONTENT_DIR, else the first
// folder holding "settings.default.json" among
//   <program folder>/content                 a copy next to the program
//   <program folder>/../share/velmor/content an installed program (prefix/bin, prefix/share)
//   <program folder>/../content              a build folder (CMake links it to the source tree)
// else "content" in the working folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class ContentFolder {
  public:
    // Uses `dir` from now on; an empty path goes back to the search above.
    static void Set(std::filesystem::path dir);
    static std::filesystem::path Root();
    // Root() / relative, as text.
    static std::string Path(std::string_view relative);

    // The first candidate above for a program in `programDir`, or an empty path when none holds
    // the content.
    static std::filesystem::path FindFrom(const std::filesystem::path& programDir);
};

}  // namespace engine
