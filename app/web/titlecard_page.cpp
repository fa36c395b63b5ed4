// The title card in a web page: the modelled text screen and BIOS key buffer on
// the page's canvas, the FM card in the page's audio worklet.
#include "app/web/page_run.h"

namespace app {

const ShowProfile& PageProfile() { return TitleCardProfile(); }

}  // namespace app
