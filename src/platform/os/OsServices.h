#pragma once
// What the game asks of the operating system: open an address in the browser, keep the screen
// awake, a target frame rate, the small activity indicator, a full garbage collection. Added to
// the World as a system under this interface type, whatever the implementation:
// world.addSystem<OsServices>(std::make_unique<SdlOsServices>()).

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/World.h"

namespace ironlap {

class OsServices : public WorldSystem {
public:
    /// The services added under OsServices; without any, a quiet stand-in that only remembers
    /// the calls.
    static OsServices& of(World& world);

    /// Opens a web or store address in the browser. Only http, https, market and itms-apps
    /// addresses are opened; anything else is refused with a warning (returns false).
    bool openAddress(std::string_view address);
    /// Keeps the screen from dimming while the game runs.
    virtual void setKeepScreenAwake(bool on) { keepAwake_ = on; }
    bool keepScreenAwake() const { return keepAwake_; }
    /// Frames per second the game wants at most (0 or less: as fast as the display allows).
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    /// The small spinning indicator of a long operation.
    virtual void showActivityIndicator() { activityIndicator_ = true; }
    virtual void hideActivityIndicator() { activityIndicator_ = false; }
    bool activityIndicatorShown() const { return activityIndicator_; }
    /// A full garbage collection: nothing to do for a game without a collector; counted.
    void collectGarbage() { ++garbageCollections_; }
    int garbageCollections() const { return garbageCollections_; }
    /// Addresses opened so far (in order).
    const std::vector<std::string>& openedAddresses() const { return opened_; }

    /// Whether an address may be opened (its scheme and characters).
    static bool isOpenableAddress(std::string_view address);

protected:
    /// Hands a checked address to the system; false when it could not be opened.
    virtual bool openChecked(const std::string&) { return true; }

private:
    bool keepAwake_ = false;
    int targetFrameRate_ = 0;
    bool activityIndicator_ = false;
    int garbageCollections_ = 0;
    std::vector<std::string> opened_;
};

/// Headless runs and tests: remembers every call, opens nothing.
class HeadlessOsServices : public OsServices {};

/// The desktop (and later the phones) through SDL: the browser, the screen saver.
class SdlOsServices : public OsServices {
public:
    void setKeepScreenAwake(bool on) override;

protected:
    bool openChecked(const std::string& address) override;
};

}  // namespace ironlap
