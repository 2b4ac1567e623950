#include "MediaStormPage.h"

namespace standin {

std::string mediaStormPage() {
    // setActionHandler turns its first argument into a string, and fickle's counter records each
    // conversion. So action-asked/<n> tells how often the name was read, and the handler is kept
    // under the first answer, pause. Until the eighth second the position is the seconds played
    // against a duration of 60; after that it is 100000 s into a 172800 s (48 h) stream. A
    // position state the session rejects throws and is reported as position-refused.
    return R"html(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>澜珀风暴</title>
<style>
  html, body { margin: 0; height: 100%; overflow: hidden; background: #21557e; color: #fff;
               font: 13px "Noto Sans CJK SC", sans-serif; }
  iframe { position: absolute; left: 10px; top: 120px; width: 300px; height: 120px; border: 0; }
</style></head>
<body><h1 id="title">澜珀风暴</h1>
<audio id="audio" src="/app/vorlu/track.wav?storm" autoplay loop></audio>
<script>
  const report = (what) => fetch('/app/vorlu/storm/' + what).catch(() => {});
  const audio = document.getElementById('audio');
  const session = navigator.mediaSession;
  const frame = document.createElement('iframe');
  frame.src = 'http://localhost:' + location.port + '/app/vorlu/storm/frame.html';
  document.body.appendChild(frame);

  // The engine reads the action's name once; a hook that read it again would take another.
  let asked = 0;
  const fickle = {toString() { asked += 1; return asked === 1 ? 'pause' : 'nexttrack'; }};
  session.setActionHandler(fickle, () => report('handler-ran'));
  report('action-asked/' + asked);

  const long = '长'.repeat(5000);
  const art = 'http://' + location.host + '/app/vorlu/cover.svg?' + 'a'.repeat(3000);
  const start = performance.now();
  let n = 0;
  setInterval(() => {
    n += 1;
    session.metadata = new MediaMetadata({title: '风暴' + n + long, artist: '歌手' + long,
      album: '专辑' + long, artwork: [{src: art, sizes: '512x512'},
                                     {src: '/app/vorlu/cover.svg?storm', sizes: '96x96'}]});
    document.title = '澜珀风暴 ' + n;
    session.playbackState = 'playing';
    // Left on overnight: a stream of two days, more than one of them played.
    const played = (performance.now() - start) / 1000;
    try {
      session.setPositionState(played > 8 ? {duration: 172800, playbackRate: 1, position: 100000}
                                          : {duration: 60, playbackRate: 1, position: played});
    } catch (error) {
      report('position-refused');
    }
  }, 20);
  audio.addEventListener('playing', () => report('playing'), {once: true});
</script></body></html>
)html";
}

std::string mediaStormFramePage() {
    // The frame registers all six actions, and each reports frame-handler/<action>, so any control
    // that reaches the frame instead of the top page shows in the log.
    return R"html(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>别处的标题</title></head>
<body><audio id="audio" src="/app/vorlu/track.wav?frame" autoplay loop></audio>
<script>
  const session = navigator.mediaSession;
  for (const action of ['play', 'pause', 'stop', 'seekto', 'nexttrack', 'previoustrack']) {
    session.setActionHandler(action, () => fetch('/app/vorlu/storm/frame-handler/' + action));
  }
  let n = 0;
  setInterval(() => {
    n += 1;
    session.metadata = new MediaMetadata({title: '别处的歌 ' + n, artist: '别处', album: '别处'});
    session.playbackState = 'playing';
  }, 20);
  document.getElementById('audio').addEventListener(
    'playing', () => fetch('/app/vorlu/storm/frame-playing'), {once: true});
</script></body></html>
)html";
}

}  // namespace standin
