/*
 * Routes operating-system requests to the services registered in a World, or to one shared
 * fallback object when there are none. openAddress filters an address, records it and passes the
 * stored copy to the virtual openChecked, which is the step an implementation replaces.
 */
#include "platform/os/OsServices.h"

#include <SDL.h>

#include "platform/engine/Diagnostics.h"

namespace ironlap {

OsServices& OsServices::of(World& world) {
    if (OsServices* s = world.system<OsServices>()) return *s;
    // Shared by every World without the system, so the calls it remembers add up across them.
    static HeadlessOsServices standIn;
    return standIn;
}

bool OsServices::isOpenableAddress(std::string_view address) {
    for (std::string_view scheme : {"http://", "https://", "market://", "itms-apps://"}) {
        if (address.size() <= scheme.size() || address.substr(0, scheme.size()) != scheme) continue;
        // The cast keeps UTF-8 bytes above 0x7F from counting as negative where char is signed.
        for (char c : address)
            if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
                return false;  // no spaces or control characters
        return true;
    }
    return false;
}

bool OsServices::openAddress(std::string_view address) {
    if (!isOpenableAddress(address)) {
        logWarning("Open address: refused \"" + std::string(address) +
                   "\" (only web and store addresses are opened)");
        return false;
    }
    opened_.emplace_back(address);
    return openChecked(opened_.back());
}

void SdlOsServices::setKeepScreenAwake(bool on) {
    OsServices::setKeepScreenAwake(on);
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool SdlOsServices::openChecked(const std::string& address) {
    // SDL starts the system's opener directly (no shell sees the address).
    if (SDL_OpenURL(address.c_str()) != 0) {
        logWarning("Open address: \"" + address + "\" could not be opened (" + SDL_GetError() + ")");
        return false;
    }
    return true;
}

}  // namespace ironlap
