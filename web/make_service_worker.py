#!/usr/bin/env python3
"""Writes sw.js into a built site folder: the service worker that keeps every
file of the build for offline play. The cache name holds the worker's scope
and a hash of the files, so a new build replaces the old copy of the same
scope, an unchanged one keeps it, and another scope's copy is left alone."""
import hashlib
import os
import sys

TEMPLATE = r"""// Written by the build: keeps the game's files for offline play.
// The cache is named by the worker's scope and the build, so two copies of
// the game on one site (two paths) keep their own files, and a new build
// replaces only the older copies of its own scope.
const BUILD = '%(hash)s';
const PREFIX = 'vellora:' + self.registration.scope + ':';
const CACHE = PREFIX + BUILD;
const FILES = %(files)s;

// Every file is checked with the host before it is kept: a host that lets
// files be cached for a while must not hand the new worker the old build's
// files. A file the page has just fetched comes back as a bodiless 304, so a
// first visit does not download the build twice.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    // Older copies of this scope, and those of the earlier unscoped names.
    .then((keys) => Promise.all(keys.filter((k) => (k.startsWith(PREFIX) && k !== CACHE) || k.startsWith('vellora-'))
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The build's own files come from the cache; everything else (error reports,
// links) goes to the network untouched. The page is kept under the scope's
// own address (the one players open) and also answers for index.html.
self.addEventListener('fetch', (event) => {
  const req = event.request;
  const url = new URL(req.url);
  if (req.method !== 'GET' || url.origin !== self.location.origin) return;
  const scopePath = new URL(self.registration.scope).pathname;
  const page = url.pathname === scopePath || url.pathname === scopePath + 'index.html';
  const key = page ? './' : req;
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(req))));
});
"""


def main():
    site = sys.argv[1]
    files = []
    # A folder may be a link (a site put together from shared files).
    for base, _, names in os.walk(site, followlinks=True):
        for name in names:
            rel = os.path.relpath(os.path.join(base, name), site).replace(os.sep, '/')
            if rel != 'sw.js':
                files.append(rel)
    files.sort()
    digest = hashlib.sha256()
    for rel in files:
        digest.update(rel.encode())
        with open(os.path.join(site, rel), 'rb') as f:
            digest.update(f.read())
    listed = ['./'] + [f for f in files if f != 'index.html']
    text = TEMPLATE % {'hash': digest.hexdigest()[:16],
                       'files': '[\n  ' + ',\n  '.join("'%s'" % f for f in listed) + '\n]'}
    with open(os.path.join(site, 'sw.js'), 'w') as f:
        f.write(text)


if __name__ == '__main__':
    main()
