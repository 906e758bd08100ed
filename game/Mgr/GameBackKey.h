#pragma once
// The back key (Escape, a phone's back key): closes the overlay on top when the player may leave
// it (store, gold screen, pause, rank page, booster offer, life-cost confirmation, the home page's
// other-games pop-up; the gold page goes back to the page it came from), or opens the
// pause screen during a level when no overlay is open. The start-up screens (splash, consent,
// sign-in), the result and revival screens and the tutorials keep it from doing anything.
// Each overlay is left the way its own control leaves it: the panel's active control named after
// its close handler is clicked, and without one the controller closes the screen.
class GameMgr;

// What the key did.
enum class BackKeyResult { Nothing, Closed, Paused };
BackKeyResult HandleBackKey(GameMgr& mgr);
