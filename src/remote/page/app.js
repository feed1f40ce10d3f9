'use strict';

// The remote page: the catalogue's clips as buttons, speech, stop all, and
// what plays. The key comes in the address's fragment (#key=...), which the
// browser never sends; it is kept in this browser's storage and sent with
// every API call as "Authorization: Bearer KEY".
(function () {
  const StorageName = 'announcer.remote.key';
  const StatusEvery = 3000;

  const $ = (id) => document.getElementById(id);
  let key = takeKey();
  let refused = false;
  let statusTimer = 0;

  function keyInAddress() {
    const match = /(?:^|&)key=([A-Za-z0-9_-]+)/.exec(location.hash.slice(1));
    return match ? match[1] : '';
  }

  function takeKey() {
    const inAddress = keyInAddress();
    if (inAddress) {
      try { localStorage.setItem(StorageName, inAddress); } catch (e) { /* private mode */ }
      // The key leaves the address bar (and the history), not the page.
      history.replaceState(null, '', location.pathname);
      return inAddress;
    }
    try { return localStorage.getItem(StorageName) || ''; } catch (e) { return ''; }
  }

  function showMessage(text, isError) {
    const box = $('message');
    box.textContent = text;
    box.className = isError ? 'error' : '';
    box.hidden = false;
  }

  function hideMessage() { $('message').hidden = true; }

  class Refusal extends Error {
    constructor(status, text) { super(text); this.status = status; }
  }

  async function call(method, path, body) {
    const init = { method, headers: { Authorization: 'Bearer ' + key }, cache: 'no-store',
                   credentials: 'omit', referrerPolicy: 'no-referrer' };
    if (body !== undefined) {
      init.headers['Content-Type'] = 'application/json';
      init.body = JSON.stringify(body);
    }
    let response;
    try {
      response = await fetch(path, init);
    } catch (e) {
      showMessage('连不上前台电脑：请确认手机连在网吧的网络上，并且前台电脑已启用手机遥控。', true);
      throw new Refusal(0, 'network');
    }
    let answer = null;
    try { answer = await response.json(); } catch (e) { /* not JSON */ }
    if (response.ok) {
      if (!refused) hideMessage();
      return answer;
    }
    const said = answer && typeof answer.error === 'string' ? answer.error : '';
    if (response.status === 401) {
      refusedUntil(0);
      showMessage('密钥不对或已更换：请扫描前台电脑“手机遥控”里的二维码，重新打开本页。', true);
    } else if (response.status === 429) {
      refusedUntil(60000);
      showMessage('密钥错误的次数太多，这部手机被暂时拒绝，请一分钟后再试。', true);
    } else if (response.status === 503) {
      showMessage(said && /[^\x00-\x7f]/.test(said) ? said : '前台电脑没有响应，请稍后再试。', true);
    }
    throw new Refusal(response.status, said);
  }

  // Refused requests stop the status polling, which would count as more
  // wrong keys; after a lock-out the page tries again once it is over.
  function refusedUntil(ms) {
    refused = true;
    $('playing').textContent = '—';
    $('next').textContent = '—';
    clearInterval(statusTimer);
    statusTimer = 0;
    if (ms > 0) setTimeout(() => { refused = false; start(); }, ms);
  }

  function flash(button, className, ms) {
    button.classList.add(className);
    setTimeout(() => button.classList.remove(className), ms);
  }

  function renderEntries(entries) {
    const groups = $('groups');
    groups.replaceChildren();
    if (!entries.length) {
      const empty = document.createElement('p');
      empty.className = 'empty';
      empty.textContent = '语音目录里没有可以播放的语音。';
      groups.append(empty);
      return;
    }
    const grids = new Map();
    for (const entry of entries) {
      let grid = grids.get(entry.group);
      if (!grid) {
        const title = document.createElement('h2');
        title.textContent = entry.group;
        grid = document.createElement('div');
        grid.className = 'grid';
        groups.append(title, grid);
        grids.set(entry.group, grid);
      }
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'clip';
      button.textContent = entry.caption;
      button.dataset.id = entry.id;
      button.addEventListener('click', () => play(button));
      grid.append(button);
    }
  }

  async function loadEntries() {
    renderEntries(await call('GET', '/api/entries'));
  }

  async function play(button) {
    try {
      await call('POST', '/api/play', { id: button.dataset.id });
      flash(button, 'sent', 600);
      refreshStatus();
    } catch (e) {
      flash(button, 'failed', 1200);
      if (e.status === 404) {
        showMessage('这条语音已不在前台的语音目录里，列表已刷新。', true);
        loadEntries().catch(() => {});
      }
    }
  }

  async function say() {
    const text = $('text').value;
    const lang = document.querySelector('input[name="lang"]:checked').value;
    if (!text.trim()) {
      showMessage('请先输入要朗读的文字。', true);
      return;
    }
    const button = $('say');
    button.disabled = true;
    try {
      await call('POST', '/api/say', { text, lang });
      button.textContent = '已发送';
      setTimeout(() => { button.textContent = '朗读'; }, 1200);
    } catch (e) {
      if (e.status === 400) showMessage('文字不能为空，最多 2000 个字。', true);
    } finally {
      button.disabled = false;
    }
  }

  async function stopAll() {
    try {
      await call('POST', '/api/stop');
      refreshStatus();
    } catch (e) { /* the message says why */ }
  }

  async function refreshStatus() {
    if (refused) return;
    try {
      const status = await call('GET', '/api/status');
      $('playing').textContent = status.playing || '—';
      $('next').textContent = status.next ? status.next.time + '  ' + status.next.file : '—';
    } catch (e) { /* the message says why */ }
  }

  function start() {
    loadEntries().then(() => {
      refreshStatus();
      if (!statusTimer) statusTimer = setInterval(refreshStatus, StatusEvery);
    }).catch(() => {});
  }

  $('stop').addEventListener('click', stopAll);
  $('say').addEventListener('click', say);
  // A new QR code opened over the page: its key from now on.
  window.addEventListener('hashchange', () => {
    if (!keyInAddress()) return;
    key = takeKey();
    refused = false;
    $('groups').replaceChildren();
    hideMessage();
    start();
  });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') refreshStatus();
  });

  if (!key) {
    showMessage('请用前台电脑上“更多 → 手机遥控…”里的二维码打开本页。', true);
    return;
  }
  start();
})();
