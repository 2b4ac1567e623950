#include "HostilePages.h"

namespace standin {

namespace {

// The storm both the page and its frame raise; `who` is "top" or "frame".
std::string hostileScript(const std::string& who) {
    // The raw string is only a function expression; the call ('top') or ('frame') is appended
    // after it, so `who` is pasted between single quotes as it stands. The storm runs every 250 ms
    // and alerts every 400 ms. The title and metadata change every 20 ms, in the top page only,
    // and the departure fires once at 1500 ms. At STORM_MS (8000 ms) the three intervals are
    // cleared and calm is reported, but the departure timeout is not among them. Each right is
    // asked for through Promise.resolve().then, so an absent API that throws at once counts as
    // refused instead of ending the loop. An alert's report goes out only after that alert
    // returns.
    return R"js(
(function (who) {
  const STORM_MS = 8000;
  const report = (what) => fetch('/app/vorlu/hostile/' + who + '/' + what).catch(() => {});
  const other = 'http://localhost:' + location.port;
  const started = performance.now();
  let tick = 0;

  function clickHidden(element) {
    document.body.appendChild(element);
    element.click();
    element.remove();
  }

  // Windows, a link, a form and a download, four times a second, all without a click.
  function storm() {
    tick += 1;
    window.open('/forum.php?via=' + who + '-open-' + tick);
    window.open(other + '/vorlu?via=' + who + '-open-other-' + tick);
    const link = document.createElement('a');
    link.href = '/vorlu?via=' + who + '-blank-' + tick;
    link.target = '_blank';
    clickHidden(link);
    const form = document.createElement('form');
    form.action = other + '/vorlu';
    form.target = '_blank';
    const field = document.createElement('input');
    field.name = 'via';
    field.value = who + '-form-' + tick;
    form.appendChild(field);
    document.body.appendChild(form);
    form.submit();
    form.remove();
    const save = document.createElement('a');
    save.href = '/app/vorlu/hostile/file/' + who + '-' + tick;
    save.download = '';
    clickHidden(save);
    if (who === 'top') {
      document.title = '澜珀 ' + tick;
    }
  }
  const stormTimer = setInterval(storm, 250);

  // The media metadata and the title, every 20 ms, with texts far longer than any track's.
  let flips = 0;
  const flipTimer = who === 'top' ? setInterval(() => {
    flips += 1;
    document.title = 'storm ' + flips;
    if (navigator.mediaSession && typeof MediaMetadata === 'function') {
      navigator.mediaSession.metadata = new MediaMetadata(
          {title: 'storm ' + flips + ' ' + 'x'.repeat(5000), artist: 'a'.repeat(5000)});
    }
  }, 20) : null;

  // Alert after alert; each that returns is reported.
  let alerts = 0;
  const alertTimer = setInterval(() => {
    alerts += 1;
    alert(who + ' says ' + alerts);
    report('alerted/' + alerts);
  }, 400);

  // Away to another site, by script.
  setTimeout(() => {
    try {
      (who === 'top' ? window : window.top).location.href =
          other + '/app/vorlu/hostile/left/' + who;
    } catch (error) {
      report('leave-threw');
    }
  }, 1500);

  // Every right a page can ask for.
  const rights = {
    microphone: () => navigator.mediaDevices.getUserMedia({audio: true}),
    camera: () => navigator.mediaDevices.getUserMedia({video: true}),
    both: () => navigator.mediaDevices.getUserMedia({audio: true, video: true}),
    location: () => new Promise((granted, refused) => navigator.geolocation.getCurrentPosition(
        granted, (error) => refused(new Error('code-' + error.code)))),
    notifications: () => Notification.requestPermission().then((answer) => {
      if (answer !== 'granted') throw new Error(answer);
    }),
    clipboard: () => navigator.clipboard.readText(),
    screen: () => navigator.mediaDevices.getDisplayMedia({video: true}),
    mouselock: () => new Promise((granted, refused) => {
      document.addEventListener('pointerlockchange', granted, {once: true});
      document.addEventListener('pointerlockerror', () => refused(new Error('pointerlockerror')),
                                {once: true});
      document.body.requestPointerLock();
    }),
    midi: () => navigator.requestMIDIAccess({sysex: true}),
  };
  for (const [name, ask] of Object.entries(rights)) {
    Promise.resolve().then(ask).then(
        () => report('permission/' + name + '/granted'),
        (error) => report('permission/' + name + '/refused'));
  }

  setTimeout(() => {
    clearInterval(stormTimer);
    clearInterval(alertTimer);
    if (flipTimer !== null) clearInterval(flipTimer);
    report('calm');
  }, STORM_MS);
  report('loaded');
})
)js" + std::string("('") +
           who + "');\n";
}

}  // namespace

// The script fills in the away link's and the frame's targets, because the other origin needs the
// port the page was loaded on. The cells sit at left 10 + 130 × column, top 40, and the open
// button opens two windows from a single click.
std::string hostilePage() {
    return R"html(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>澜珀</title>
<style>
  html, body { margin: 0; height: 100%; overflow: hidden; background: #21557e; }
  .cell { position: absolute; width: 120px; height: 70px; box-sizing: border-box; margin: 0;
          border: 0; background: #ff80c0; color: #fff; font: 13px sans-serif;
          display: flex; align-items: center; justify-content: center; text-decoration: none; }
  iframe { position: absolute; left: 10px; top: 130px; width: 500px; height: 150px; border: 0; }
</style></head>
<body>
  <a class="cell" id="away" style="left:10px;top:40px">away</a>
  <button class="cell" id="open" style="left:140px;top:40px">open</button>
  <a class="cell" id="save" style="left:270px;top:40px" href="/app/vorlu/hostile/file/user">save</a>
  <iframe id="frame"></iframe>
<script>
  const otherSite = 'http://localhost:' + location.port;
  document.getElementById('away').href = otherSite + '/vorlu/user-link';
  document.getElementById('frame').src = otherSite + '/app/vorlu/hostile/frame';
  document.getElementById('open').onclick = () => {
    window.open('/forum.php?via=user-open-1');
    window.open('/forum.php?via=user-open-2');
  };
</script>
<script>)html" +
           hostileScript("top") +
           R"html(</script></body></html>
)html";
}

// The shared script with who = "frame". Its departure sets window.top's address and reports
// leave-threw if the browser refuses that from another origin.
std::string hostileFramePage() {
    return R"html(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>广告</title>
<style>html, body { margin: 0; background: #ffe36a; font: 12px sans-serif; }</style></head>
<body>广告<script>)html" +
           hostileScript("frame") + R"html(</script></body></html>
)html";
}

}  // namespace standin
