#include "Tessarine/foundation/StringUtilities.h"

namespace Tessarine {

namespace {

// The common placeholder text, 6028 ASCII characters.
const char fillerText[] =
    "Lorem ipsum dolor sit amet, consetetur sadipscing elitr, sed diam nonumy eirmod tempor invidunt ut l"
    "abore et dolore magna aliquyam erat, sed diam voluptua. At vero eos et accusam et justo duo dolores "
    "et ea rebum. Stet clita kasd gubergren, no sea takimata sanctus est Lorem ipsum dolor sit amet. Lore"
    "m ipsum dolor sit amet, consetetur sadipscing elitr, sed diam nonumy eirmod tempor invidunt ut labor"
    "e et dolore magna aliquyam erat, sed diam voluptua. At vero eos et accusam et justo duo dolores et e"
    "a rebum. Stet clita kasd gubergren, no sea takimata sanctus est Lorem ipsum dolor sit amet. Lorem ip"
    "sum dolor sit amet, consetetur sadipscing elitr, sed diam nonumy eirmod tempor invidunt ut labore et"
    " dolore magna aliquyam erat, sed diam voluptua. At vero eos et accusam et justo duo dolores et ea re"
    "bum. Stet clita kasd gubergren, no sea takimata sanctus est Lorem ipsum dolor sit amet.\n\nDuis autem "
    "vel eum iriure dolor in hendrerit in vulputate velit esse molestie consequat, vel illum dolore eu fe"
    "ugiat nulla facilisis at vero eros et accumsan et iusto odio dignissim qui blandit praesent luptatum"
    " zzril delenit augue duis dolore te feugait nulla facilisi. Lorem ipsum dolor sit amet, consectetuer"
    " adipiscing elit, sed diam nonummy nibh euismod tincidunt ut laoreet dolore magna aliquam erat volut"
    "pat.\n\nUt wisi enim ad minim veniam, quis nostrud exerci tation ullamcorper suscipit lobortis nisl ut"
    " aliquip ex ea commodo consequat. Duis autem vel eum iriure dolor in hendrerit in vulputate velit es"
    "se molestie consequat, vel illum dolore eu feugiat nulla facilisis at vero eros et accumsan et iusto"
    " odio dignissim qui blandit praesent luptatum zzril delenit augue duis dolore te feugait nulla facil"
    "isi.\n\nNam liber tempor cum soluta nobis eleifend option congue nihil imperdiet doming id quod mazim "
    "placerat facer possim assum. Lorem ipsum dolor sit amet, consectetuer adipiscing elit, sed diam nonu"
    "mmy nibh euismod tincidunt ut laoreet dolore magna aliquam erat volutpat. Ut wisi enim ad minim veni"
    "am, quis nostrud exerci tation ullamcorper suscipit lobortis nisl ut aliquip ex ea commodo consequat"
    ".\n\nDuis autem vel eum iriure dolor in hendrerit in vulputate velit esse molestie consequat, vel illu"
    "m dolore eu feugiat nulla facilisis.\n\nAt vero eos et accusam et justo duo dolores et ea rebum. Stet "
    "clita kasd gubergren, no sea takimata sanctus est Lorem ipsum dolor sit amet. Lorem ipsum dolor sit "
    "amet, consetetur sadipscing elitr, sed diam nonumy eirmod tempor invidunt ut labore et dolore magna "
    "aliquyam erat, sed diam voluptua. At vero eos et accusam et justo duo dolores et ea rebum. Stet clit"
    "a kasd gubergren, no sea takimata sanctus est Lorem ipsum dolor sit amet.\n\nConsetetur sadipscing eli"
    "tr, sed diam nonumy eirmod tempor invidunt ut labore et dolore magna aliquyam erat, sed diam voluptu"
    "a. At vero eos et accusam et justo duo dolores et ea rebum. Stet clita kasd gubergren, no sea takima"
    "ta sanctus est Lorem ipsum dolor sit amet.\n\nLorem ipsum dolor sit amet, consetetur sadipscing elitr,"
    " sed diam nonumy eirmod tempor invidunt ut labore et dolore magna aliquyam erat, sed diam voluptua. "
    "At vero eos et accusam et justo duo dolores et ea rebum. Stet clita kasd gubergren, no sea takimata "
    "sanctus est Lorem ipsum dolor sit amet. Lorem ipsum dolor sit amet, consetetur sadipscing elitr, sed"
    " diam nonumy eirmod tempor invidunt ut labore et dolore magna aliquyam erat, sed diam voluptua. At v"
    "ero eos et accusam et justo duo dolores et ea rebum. Stet clita kasd gubergren, no sea takimata sanc"
    "tus est Lorem ipsum dolor sit amet.\n\nDuis autem vel eum iriure dolor in hendrerit in vulputate velit"
    " esse molestie consequat, vel illum dolore eu feugiat nulla facilisis at vero eros et accumsan et iu"
    "sto odio dignissim qui blandit praesent luptatum zzril delenit augue duis dolore te feugait nulla fa"
    "cilisi. Lorem ipsum dolor sit amet, consectetuer adipiscing elit, sed diam nonummy nibh euismod tinc"
    "idunt ut laoreet dolore magna aliquam erat volutpat.\n\nUt wisi enim ad minim veniam, quis nostrud exe"
    "rci tation ullamcorper suscipit lobortis nisl ut aliquip ex ea commodo consequat. Duis autem vel eum"
    " iriure dolor in hendrerit in vulputate velit esse molestie consequat, vel illum dolore eu feugiat n"
    "ulla facilisis at vero eros et accumsan et iusto odio dignissim qui blandit praesent luptatum zzril "
    "delenit augue duis dolore te feugait nulla facilisi.\n\nNam liber tempor cum soluta nobis eleifend opt"
    "ion congue nihil imperdiet doming id quod mazim placerat facer possim assum. Lorem ipsum dolor sit a"
    "met, consectetuer adipiscing elit, sed diam nonummy nibh euismod tincidunt ut laoreet dolore magna a"
    "liquam erat volutpat. Ut wisi enim ad minim veniam, quis nostrud exerci tation ullamcorper suscipit "
    "lobortis nisl ut aliquip ex ea commodo consequat.\n\nDuis autem vel eum iriure dolor in hendrerit in v"
    "ulputate velit esse molestie consequat, vel illum dolore eu feugiat nulla facilisis.\n\nAt vero eos et"
    " accusam et justo duo dolores et ea rebum. Stet clita kasd gubergren, no sea takimata sanctus est Lo"
    "rem ipsum dolor sit amet. Lorem ipsum dolor sit amet, consetetur sadipscing elitr, sed diam nonumy e"
    "irmod tempor invidunt ut labore et dolore magna aliquyam erat, sed diam voluptua. At vero eos et acc"
    "usam et justo duo dolores et ea rebum. Stet clita kasd gubergren, no sea takimata sanctus est Lorem "
    "ipsum dolor sit amet.\n\nConsetetur sadipscing elitr, sed diam nonumy eirmod tempor invidunt ut labore"
    " et dolore magna aliquyam erat, sed diam voluptua. At vero eos et accusam et justo duo dolores et ea"
    " rebum. Stet clita kasd gubergren, no sea takimata sanctus est Lorem ipsum dolor sit amet.\n\nLorem ip"
    "sum dolor sit amet, consetetur sadipscing elitr, sed diam nonumy eirmod tempor invidunt ut labore et"
    " dolore magna aliquyam erat, sed diam voluptua. At vero eos et accusam et justo duo dolores et ea re"
    "bum. Lorem ipsum dolor sit amet consetetur sadipscing elitr sed diam nonumy eirmod tempor invidunt u"
    "t labore et dolore magna aliquyam erat Lorem ipsum dolor sit amet consetetur sadipscing elitr sed di"
    "am nonumy eirmod consetetur.";

} // namespace

QString loremIpsum(qsizetype position)
{
    const QString filler = QString::fromLatin1(fillerText);
    return filler.left(std::max<qsizetype>(position, 0));
}

} // namespace Tessarine
