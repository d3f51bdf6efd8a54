// Colour templates: device strings with a small stack language that turns
// a printer colour (its index and red, green, blue) into the bytes a device
// wants, as terminal capability strings do.
#pragma once

#include <string>
#include <string_view>

namespace jo {

std::string formatColorTemplate(std::string_view tmpl, int index, int red, int green, int blue);

}  // namespace jo
