#pragma once
// Linked GL programs kept on disk between runs (glGetProgramBinary): a start
// that finds its programs there skips the driver's compile and link, which
// took Mesa's software driver 8 to 16 ms for the mesh program alone, before
// the first frame. Off until a folder is set (the app sets one in the data
// folder); drivers without binary formats (WebGL) never use it.
//
// Each file repeats the key it is named after and a checksum of its binary. A
// file that does not load (another driver version, a damaged, cut or swapped
// file, one from another program) is compiled from source again and
// overwritten; a file that cannot be written only costs the next start its
// compile. Main thread only.

#include <string>

namespace eng {

struct ProgramCache {
    /// The folder for program files, made on the first store; "" turns the cache off.
    static void SetFolder(std::string folder);
    static const std::string& Folder();
};

}  // namespace eng
