// A show in the web page, the same for every program: the live show (live_show.h)
// on the page's presenter, which is also its clock; the test hook's dumps and
// scripted keys. The page calls these exports, then web_run on the click.
#pragma once

#include "app/shows/show_profile.h"

namespace app {

// The profile of the program this page shows (each page's main defines it).
const ShowProfile& PageProfile();

}  // namespace app
