/*
 * Supplies the built-in English wording of the status and error messages as pairs of a settings
 * key and a text. The table is private to this source, and the rest of the program gets it as a
 * span through MessageTexts. Every settings store holds these pairs, and a language file can
 * replace a text under the same key. Code then asks the store for the key, as ChangeLanguage does
 * with "[ErrorMessages]csError200", and so gets whichever wording is in force. Some texts carry
 * "%1" or "%2", the marks that FormatString1 and FormatString2 fill.
 */
#include "control/app/defaults/defaults.h"

namespace korvo {
namespace {

constexpr SettingDefault kMessageTexts[] = {
    {"[StatusMessages]miStatus001", "... connecting to 3D browser"},
    {"[StatusMessages]miStatus002", "connected to 3D browser"},
    {"[StatusMessages]miStatus003", "Loading... %1. Please Wait."},
    {"[StatusMessages]miStatus004", "%1 could not be loaded."},

    {"[ErrorMessages]dsError001",
     "There is an error in initializing the sound device.\nYou are not able to hear any voice.\n\n[Error "
     "Code = %1]"},
    {"[ErrorMessages]ttsError001",
     "There is an error in initializing the Voice System:\n\n%1\n\n[Error Code = %2]"},
    {"[ErrorMessages]ttsError002",
     "You are not able to use the voice feature in this place.\n\nPossible reasons are:\nThe voice feature "
     "is not supported by this community server or the max. number of users exceeded."},
    {"[ErrorMessages]ttsError003",
     "In this place the voice feature has been activated only for bots.\nTherefore you can neither set a "
     "voice for yourself, nor hear the voice of anyone else than bots."},
    {"[ErrorMessages]ttsError004",
     "The voice for this bot has not been enabled by the provider of this place."},
    {"[ErrorMessages]ttsError005", "The voice for this avatar has not been enabled."},
    {"[ErrorMessages]ttsError006",
     "Could not connect to download server.\nPlease visit http://www.veltrex.invalid\nfor  manual download "
     "instructions."},
    {"[ErrorMessages]ttsError007", "Voice software download and installation complete."},
    {"[ErrorMessages]ttsError008",
     "Voice software downloaded but extracting archive failed.\nPlease visit http://www.veltrex.invalid\nfor "
     " manual download instructions."},
    {"[ErrorMessages]setupUnsigned",
     "The software was downloaded, but no signature came with it, so it was not installed."},
    {"[ErrorMessages]setupUntrusted",
     "The software was downloaded, but its signature is not that of a publisher in your trusted-keys.pub, or "
     "the file was changed after it was signed, so it was not installed."},
    {"[ErrorMessages]setupIncomplete",
     "The software did not arrive whole: the connection broke off during the download, so it was not "
     "installed. Please try again later."},
    {"[ErrorMessages]setupNoEntryPoint",
     "The plug-in was downloaded and its signature holds, but it does not load or lacks its entry point "
     "epclinit, so it was not installed."},
    {"[ErrorMessages]csLoginError",
     "No connection to community server %1 established.\n\nEither the server is down at the moment\nor you "
     "are behind a firewall.\n\nPlease check your 'Firewall Settings'."},
    {"[ErrorMessages]csError001", "(Error Code = %1)"},
    {"[ErrorMessages]csError002", "Network error %1"},
    {"[ErrorMessages]csError003", "A timeout occured %1"},
    {"[ErrorMessages]csError004", "Connection to the community server %1 lost. Trying to reconnect."},
    {"[ErrorMessages]csError005", "Incompatible versions. Get a newer version of veltrex Mirovan."},
    {"[ErrorMessages]csError006", "Login failed."},
    {"[ErrorMessages]csError007",
     "The community server %1 is out of resources. Come back to this world later."},
    {"[ErrorMessages]csError008",
     "This world is not served by community server %1. Please look around for another cool world."},
    {"[ErrorMessages]csError009",
     "Received an undefined message from version server at version.veltrex.invalid."},
    {"[ErrorMessages]csError010", "No connection to community server %1. Try to reload the place."},
    {"[ErrorMessages]csLoginRefused", "The community server %1 refused the login. Trying again later."},
    {"[ErrorMessages]csNicknameRetry", "Press F5 to choose another nickname."},
    {"[ErrorMessages]csError020", "You do not have permission to access this world."},
    {"[ErrorMessages]csError021", "You do not have permission to use the object."},
    {"[ErrorMessages]csError030",
     "The max. number of active users is reached for this world, please come back later."},
    {"[ErrorMessages]csError031",
     "The max. number of objects is reached for this world, please try again later."},
    {"[ErrorMessages]csError040", "It's not allowed to use such an avatar."},
    {"[ErrorMessages]csError041", "It's not allowed to use such a nickname."},
    {"[ErrorMessages]csError042", "It's not allowed to use such a public information."},
    {"[ErrorMessages]csError101", "Error:\nGroup already exists!"},
    {"[ErrorMessages]csError200", "Please reload this page in order to activate your new language settings."},
    {"[ErrorMessages]socketCall001", "when connecting to community server %1"},
    {"[ErrorMessages]socketCall002", "while trying to establish a network connection."},
    {"[ErrorMessages]socketCall003", "while trying to request the authentification url."},
    {"[ErrorMessages]socketCall004", "while trying to register the current place."},
    {"[ErrorMessages]socketCall005", "while trying to start a group."},
    {"[ErrorMessages]socketCall006", "while trying to join a group."},
};

}  // namespace

// The span takes its length from the array, so a new row needs no count changed elsewhere. It owns
// nothing, but the array and its literals have static storage, so the views stay valid for the
// whole run and can be read while other static objects are still being set up.
std::span<const SettingDefault> MessageTexts() { return kMessageTexts; }

}  // namespace korvo
