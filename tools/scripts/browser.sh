# shellcheck shell=bash
# Starts a real browser on the stand-in game for tests and the run command.
# Sourced, not run.
#
#   start_browser chromium|firefox URL PROFILE_DIR [X,Y [W,H]]
#                                         sets BROWSER_PID and BROWSER_CLASS
#
# Each start takes a fresh profile in PROFILE_DIR (browsers keep the zoom per
# site in it), a window larger than the game (at 30, 30 unless told; Firefox
# takes only the size), and no first-run pages, network chatter or bars
# above the page.

# shellcheck disable=SC2034  # BROWSER_PID and BROWSER_CLASS are for the caller
start_browser() {
  local name=$1 url=$2 profile=$3 position=${4:-30,30} size=${5:-1000,780}
  mkdir -p "$profile"
  case $name in
    chromium)
      # --test-type hides the no-sandbox warning bar; Chromium keeps its
      # singleton socket under TMPDIR, so that goes into the profile too.
      TMPDIR=$profile chromium --no-sandbox --test-type --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync --user-data-dir="$profile" \
        --force-device-scale-factor=1 --window-position="$position" --window-size="$size" --app="$url" \
        >"$profile/browser.out" 2>&1 &
      BROWSER_CLASS=Chromium ;;
    firefox)
      # Without these preferences a second tab opens on a page that fails
      # offline; userChrome.css hides the toolbox so the page starts at the
      # window's top.
      mkdir -p "$profile/chrome"
      cat >"$profile/user.js" <<'PREFS'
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
user_pref("layout.css.devPixelsPerPx", "1.0");
user_pref("toolkit.legacyUserProfileCustomizations.stylesheets", true);
PREFS
      echo '#navigator-toolbox { visibility: collapse !important; }' >"$profile/chrome/userChrome.css"
      TMPDIR=$profile firefox-esr --new-instance --profile "$profile" -width "${size%,*}" -height "${size#*,}" "$url" \
        >"$profile/browser.out" 2>&1 &
      BROWSER_CLASS=firefox ;;
    *) echo "start_browser: unknown browser $name" >&2; return 2 ;;
  esac
  BROWSER_PID=$!
}
