#include "platform/web/WebFiles.h"

#include <emscripten.h>

namespace plat {

void flushDocuments() {
    EM_ASM({
        if (Module.vellora && Module.vellora.flushDocuments) Module.vellora.flushDocuments();
    });
}

bool WebFiles::write(const std::string& fullPath, const std::string& data) {
    bool ok = LocalFiles::write(fullPath, data);
    if (ok) flushDocuments();
    return ok;
}

bool WebFiles::remove(const std::string& fullPath) {
    bool ok = LocalFiles::remove(fullPath);
    if (ok) flushDocuments();
    return ok;
}

}  // namespace plat
