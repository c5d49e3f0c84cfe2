#pragma once
// The game's sounds, one function each. Loops ("...Loop") are exactly one second (or whole beats for
// the music) of a periodic signal: every partial is a whole number of cycles long and every noise
// and filter wraps around, so the last sample runs into the first without a click.

#include <string>

#include "Synth.h"

namespace ironlap::soundgen {

// Race beeps and chords.
Samples beep(double hz, double seconds, double decay, double volume);
Samples placeChord(int place);
Samples congrats();

// Engines.
Samples engineLoop(int gear);  ///< gear 0 is the warm-up idle
Samples skidLoop();
Samples nitroWhineLoop();

// One-shot effects.
Samples respawn();
Samples ricochet();
Samples bulletHit();
Samples impact();
Samples gunShot();
Samples explosion();
Samples missileLaunch();
Samples nitroStart();
Samples nitroAbort();
Samples emptyClip();
Samples coin();
Samples freezeTap();
Samples unfrozen();
Samples playerKilled();

/// The music loop: a generated arrangement of about a minute and a half.
Samples music();

/// `text` spoken by espeak-ng, trimmed and levelled. False with `error` set when espeak-ng can't
/// be run or gives no sound.
bool speak(const std::string& text, Samples& out, std::string& error);

}  // namespace ironlap::soundgen
