// The GL drivers keep allocations for the life of the process, and SDL unloads them when its
// video ends, after which the leak checker could no longer tell whose they were. Keeping them
// loaded lets the checker name them; the rules below leave them out, so that only leaks of our
// own are reported. (Without the sanitizers the two hook functions are never called.)
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libgallium\n"
           "leak:libEGL\n"
           "leak:libGLX\n"
           "leak:libglapi\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libdbus\n"
           "leak:libSDL2\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace {

struct KeepDrivers {
    KeepDrivers() {
        for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX.so.0",
                                    "libGLX_mesa.so.0", "libGLdispatch.so.0",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        }
    }
};

const KeepDrivers kKeepDrivers;

}  // namespace
