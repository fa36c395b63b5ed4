// The sphere intro in a web page: the modelled VGA and keyboard controller, shown
// on the page's canvas and typed on from the page.
#include "app/web/page_run.h"

namespace app {

const ShowProfile& PageProfile() { return IntroProfile(); }

}  // namespace app
