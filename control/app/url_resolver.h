#pragma once

#include <string>
#include <string_view>

// How the addresses in a world file are resolved. A leading "/" and a base without a scheme follow rules of
// their own, which worlds rely on.

namespace korvo {

/** Whether this is the path of something in the install directory or in our temporary directory. Such a path
 *  is local even in a world from the web, where any other leading "/" means the root of the web server. */
bool IsOwnPath(const std::string& url);

/** Whether `url` may be read for the world file at `worldUrl`, its server or its members. A world from the
 * web reaches no local file but our own. */
bool MayRead(const std::string& worldUrl, const std::string& url);
/** The same for the world that the control has opened. */
bool MayRead(const std::string& url);

/** What a leading "/" stands for: "http://host", a drive, "file://", or nothing for a plain path. */
std::string GetUrlBase(std::string_view configUrl);

/** "[Server]scene" up to its last "/". */
std::string GetSceneDirectory();

/** `url` resolved against `base` as a link in a web page is, "." and ".." segments included, though with our
 *  own meaning of a leading "/". Neither climbs above the host, the drive or the root of the base. One with a
 *  scheme or a drive stays as it is; one that begins with "//" takes the base's scheme. */
std::string MakeAbsoluteUrl(std::string_view base, std::string url, std::string_view configUrl);

}  // namespace korvo
