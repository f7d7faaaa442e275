# shellcheck shell=bash
# Starts a real browser on the stand-in game for tests, the run command and
# the measuring tools. Sourced, or run (then it becomes the browser, for a
# caller that stops it by its own PID):
#
#   start_browser chromium|firefox URL PROFILE_DIR [X,Y [W,H [SCALE [ON]]]]
#                                         sets BROWSER_PID and BROWSER_CLASS
#   browser.sh chromium|firefox URL PROFILE_DIR [X,Y [W,H [SCALE [ON]]]]
#
# Each start takes a fresh profile in PROFILE_DIR (browsers keep the zoom per
# site in it), a window larger than the game (at 30, 30 unless told; Firefox
# takes only the size), and no first-run pages, network chatter or bars
# above the page. SCALE (default 1) is the display scale the browser draws
# at, device pixels per CSS pixel at 100 % zoom; W,H are in CSS pixels, so
# the window holds the same page at any scale. ON (x11, the default, or
# wayland) is the display a browser in a Wayland session runs on: X11 through
# Xwayland, or as a Wayland window of its own.

# browser_exec NAME URL PROFILE [X,Y [W,H [SCALE [ON]]]]: prepares the profile
# and replaces this process by the browser, its output into PROFILE/browser.out.
browser_exec() {
  local name=$1 url=$2 profile=$3 position=${4:-30,30} size=${5:-1000,780} scale=${6:-1} on=${7:-x11}
  case $on in x11 | wayland) ;; *) echo "browser.sh: ON is x11 or wayland, not $on" >&2; return 2 ;; esac
  mkdir -p "$profile"
  # Chromium keeps its singleton socket under TMPDIR, so that goes into the
  # profile too.
  export TMPDIR=$profile
  case $name in
    chromium)
      # --test-type hides the no-sandbox warning bar. Its window size is in
      # CSS pixels.
      exec chromium --ozone-platform="$on" --no-sandbox --test-type --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync --user-data-dir="$profile" \
        --force-device-scale-factor="$scale" --window-position="$position" --window-size="$size" --app="$url" \
        >"$profile/browser.out" 2>&1 ;;
    firefox)
      # Without these preferences a second tab opens on a page that fails
      # offline; userChrome.css hides the toolbox so the page starts at the
      # window's top. Its window size is in CSS pixels too.
      local pixels=$scale
      [ "$scale" = 1 ] && pixels=1.0
      mkdir -p "$profile/chrome"
      cat >"$profile/user.js" <<PREFS
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("trailhead.firstrun.didSeeAboutWelcome", true);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.enabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("app.update.auto", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("layout.css.devPixelsPerPx", "$pixels");
user_pref("toolkit.legacyUserProfileCustomizations.stylesheets", true);
PREFS
      echo '#navigator-toolbox { visibility: collapse !important; }' >"$profile/chrome/userChrome.css"
      local wayland=0
      [ "$on" = wayland ] && wayland=1
      MOZ_ENABLE_WAYLAND=$wayland exec firefox-esr --new-instance --profile "$profile" -width "${size%,*}" -height "${size#*,}" "$url" \
        >"$profile/browser.out" 2>&1 ;;
    *) echo "browser.sh: unknown browser $name" >&2; return 2 ;;
  esac
}

# shellcheck disable=SC2034  # BROWSER_PID and BROWSER_CLASS are for the caller
start_browser() {
  case $1 in
    chromium) BROWSER_CLASS=Chromium ;;
    firefox) BROWSER_CLASS=firefox ;;
    *) echo "start_browser: unknown browser $1" >&2; return 2 ;;
  esac
  browser_exec "$@" &
  BROWSER_PID=$!
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  browser_exec "$@"
fi
