#pragma once
// The application's identifiers. The three ids are product settings supplied by
// the build (define CORVELLE_FACEBOOK_APPID, CORVELLE_PACKAGE_NAME or
// CORVELLE_THIS_APP_ID to change them); the defaults below are the desktop
// build's. Only PACKAGE_NAME is read: by boot for analytics and by the rating
// prompt to open the store page.

#include <string>

#ifndef CORVELLE_FACEBOOK_APPID
#define CORVELLE_FACEBOOK_APPID "0"
#endif
#ifndef CORVELLE_PACKAGE_NAME
#define CORVELLE_PACKAGE_NAME "com.corvelle.game"
#endif
#ifndef CORVELLE_THIS_APP_ID
#define CORVELLE_THIS_APP_ID "0"
#endif

namespace game {

struct CommonString {
    static inline const std::string FACEBOOK_APPID = CORVELLE_FACEBOOK_APPID;
    static inline const std::string SAVETO_ALBUM_FOLDER = "Corvelle";
    static inline const std::string PACKAGE_NAME = CORVELLE_PACKAGE_NAME;
    static inline const std::string DESCRIPTION_NAME = "Corvelle";
    static inline const std::string THIS_APP_ID = CORVELLE_THIS_APP_ID;
};

}  // namespace game
