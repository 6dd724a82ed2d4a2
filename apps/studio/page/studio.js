// Lumin Studio's page: shows the two pictures as the studio pushes them,
// turns the mouse on the settings picture into a finger, and sends the
// controls' changes. Plain script: the studio serves it as it is.
'use strict';

const state = { scale: 3, versions: { lockscreen: 0, settings: 0 } };
window.luminStudio = { latest: null };

function say(text, fine) {
  const message = document.getElementById('message');
  message.textContent = text;
  message.classList.toggle('fine', !!fine);
}

// Every request carries the page's header: the studio refuses a POST
// without it, which another site's page cannot send unasked. Bodies go as
// plain bytes, never as a form the server would take apart.
async function post(path, body) {
  const response = await fetch(path, {
    method: 'POST',
    body,
    headers: { 'X-Lumin-Studio': '1', 'Content-Type': 'application/octet-stream' },
  });
  if (!response.ok) {
    const text = (await response.text()).trim();
    throw new Error(text || (response.status === 413
      ? 'refused: the file is larger than 32 MiB' : 'refused (' + response.status + ')'));
  }
}

function send(path, body) {
  post(path, body).then(() => say(''), (error) => say(error.message));
}

// ---- the pictures -------------------------------------------------------

function show(name, version) {
  if (!version || version === state.versions[name]) {
    return;
  }
  state.versions[name] = version;
  const image = document.getElementById(name);
  image.src = '/picture/' + name + '.png?v=' + version;
  image.dataset.version = version;
}

function colourCell(colour) {
  const cell = document.createElement('td');
  if (!colour) {
    cell.textContent = 'none';
    return [cell, document.createElement('td')];
  }
  const rgba = ['red', 'green', 'blue'].map((c) => Math.round(colour[c] * 255));
  cell.className = 'value';
  cell.textContent = 'rgba(' + rgba.join(', ') + ', ' + colour.alpha.toFixed(2) + ')';
  const swatchCell = document.createElement('td');
  const swatch = document.createElement('span');
  swatch.className = 'swatch';
  const fill = document.createElement('span');
  fill.style.background = 'rgba(' + rgba.join(',') + ',' + colour.alpha + ')';
  swatch.appendChild(fill);
  swatchCell.appendChild(swatch);
  return [cell, swatchCell];
}

function colourRows(lockscreen, settings) {
  const rows = [];
  if (lockscreen) {
    for (const n of lockscreen.notifications || []) {
      rows.push(['Lock screen', 'Notification ' + n.app + ' “' + n.title + '”', n.material]);
    }
    for (const w of lockscreen.widgets || []) {
      rows.push(['Lock screen', 'Widget ' + w.name, w.background]);
      rows.push(['Lock screen', 'Widget ' + w.name + ' header', w.headerBackground]);
    }
    if (lockscreen.media) {
      rows.push(['Lock screen', 'Now playing', lockscreen.media.material]);
    }
  }
  if (settings) {
    rows.push(['Settings', 'Page tint', settings.tint]);
    rows.push(['Settings', 'Navigation bar tint', settings.navigationBarTint]);
  }
  return rows;
}

function showColours(update) {
  const body = document.querySelector('#colours tbody');
  body.replaceChildren();
  for (const [picture, view, colour] of colourRows(update.lockscreen.report, update.settings.report)) {
    const row = document.createElement('tr');
    for (const text of [picture, view]) {
      const cell = document.createElement('td');
      cell.textContent = text;
      row.appendChild(cell);
    }
    row.append(...colourCell(colour));
    body.appendChild(row);
  }
  const style = update.lockscreen.report && update.lockscreen.report.style;
  if (style) {
    for (const input of document.querySelectorAll('input[name=style]')) {
      input.checked = input.value === style;
    }
  }
}

function listen() {
  const events = new EventSource('/events');
  events.addEventListener('update', (event) => {
    const update = JSON.parse(event.data);
    // Kept for a person in the browser's console, and for the page's tests.
    window.luminStudio.latest = update;
    show('lockscreen', update.lockscreen.picture);
    show('settings', update.settings.picture);
    showColours(update);
    document.getElementById('status').textContent = 'Live';
  });
  events.onerror = () => {
    document.getElementById('status').textContent = 'Not connected (has the studio stopped?)';
  };
}

// ---- the finger -----------------------------------------------------------

// Phases go out one at a time, in order; moves made while one is on its way
// are folded into the latest.
const finger = { queue: [], busy: false, down: false };

function pump() {
  if (finger.busy || finger.queue.length === 0) {
    return;
  }
  finger.busy = true;
  const line = finger.queue.shift();
  post('/touch', line).catch((error) => say(error.message)).finally(() => {
    finger.busy = false;
    pump();
  });
}

function touch(phase, event) {
  const image = document.getElementById('settings');
  const box = image.getBoundingClientRect();
  const pointsWide = image.naturalWidth / state.scale;
  const x = (event.clientX - box.left) * pointsWide / box.width;
  const y = (event.clientY - box.top) * pointsWide / box.width;
  const line = phase + ' ' + x.toFixed(2) + ' ' + y.toFixed(2);
  const last = finger.queue.length - 1;
  if (phase === 'move' && last >= 0 && finger.queue[last].startsWith('move ')) {
    finger.queue[last] = line;
  } else {
    finger.queue.push(line);
  }
  pump();
}

function followPointer() {
  const image = document.getElementById('settings');
  image.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || !image.naturalWidth) {
      return;
    }
    event.preventDefault();
    try {
      // Keeps the finger's moves and lift coming when the mouse leaves the picture.
      image.setPointerCapture(event.pointerId);
    } catch (error) {
      // A pointer the browser does not know (one a script made) is followed while it is over the picture.
    }
    finger.down = true;
    touch('down', event);
  });
  image.addEventListener('pointermove', (event) => {
    if (finger.down) {
      touch('move', event);
    }
  });
  image.addEventListener('pointerup', (event) => {
    if (finger.down) {
      finger.down = false;
      touch('up', event);
    }
  });
  image.addEventListener('pointercancel', (event) => {
    if (finger.down) {
      finger.down = false;
      touch('cancel', event);
    }
  });
}

// ---- the controls -----------------------------------------------------------

function sendDrop(file) {
  if (file.size > 32 * 1024 * 1024) {
    say('refused: the file is larger than 32 MiB');
    return;
  }
  say('Sending ' + file.name + '…', true);
  post('/drop', file).then(() => say('Playing a track with ' + file.name, true),
    (error) => say(error.message));
}

async function setUp() {
  const response = await fetch('/state');
  const studio = await response.json();
  state.scale = studio.scale;
  const track = document.getElementById('track');
  studio.artworks.forEach((name, index) => {
    const option = document.createElement('option');
    option.value = String(index);
    option.textContent = name;
    track.appendChild(option);
  });
  track.addEventListener('change', () => send('/track', track.value));
  for (const input of document.querySelectorAll('input[name=style]')) {
    input.addEventListener('change', () => send('/style', input.value));
  }
  document.getElementById('bulletin-send').addEventListener('click', () => send('/bulletin',
    JSON.stringify({
      kind: document.getElementById('bulletin-kind').value,
      title: document.getElementById('bulletin-title').value,
      message: document.getElementById('bulletin-message').value,
    })));
  document.getElementById('stop').addEventListener('click', () => {
    send('/stop', '');
    document.getElementById('status').textContent = 'Stopped';
  });
  const zone = document.getElementById('dropzone');
  document.getElementById('dropfile').addEventListener('change', (event) => {
    if (event.target.files.length > 0) {
      sendDrop(event.target.files[0]);
    }
  });
  // A file dropped anywhere on the page is an artwork, never opened by the browser.
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    zone.classList.add('over');
  });
  document.addEventListener('dragleave', () => zone.classList.remove('over'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('over');
    if (event.dataTransfer.files.length > 0) {
      sendDrop(event.dataTransfer.files[0]);
    }
  });
  followPointer();
  listen();
}

setUp();
