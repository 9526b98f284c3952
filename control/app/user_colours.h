#pragma once

#include <string>
#include <vector>

namespace korvo {

/** The colours, as "red,green,blue", that the world offers for other members' chat lines. While there is
 *  one, the chat takes them in place of the three "[ChatProperties]other..." settings. */
const std::vector<std::string>& GetUserColours();
void AddUserColour(std::string colour);
void ClearUserColours();

}  // namespace korvo
