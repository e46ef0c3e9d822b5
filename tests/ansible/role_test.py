#!/usr/bin/env python3
"""The keldprep role's own decisions, without a server: keldprepc's exit codes
and output read into the host's fact (a table of cases), the fleet report's CSV
read back by a CSV parser, and the report written by Ansible itself from hosts
whose keldprepc output holds text that must stay text (template syntax, HTML,
Cyrillic), beside a host that has no result.

Run it with the Python that Ansible runs on (it imports the role's filters).
Usage: role_test.py ARTIFACT_DIR
"""

import csv
import html.parser
import json
import os
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CONTRIB = ROOT / 'contrib' / 'ansible'
FILTERS = CONTRIB / 'roles' / 'keldprep' / 'filter_plugins'
HERE = Path(__file__).resolve().parent

sys.path.insert(0, str(FILTERS))
import keldprep as filters  # noqa: E402  (the role's filter plugin, from its folder)

ARTIFACTS = None


def summary(**fields):
    return json.dumps(dict({'outcome': 'ready', 'exitCode': 0, 'mode': 'run',
                            'release': '9.2.0.1.0', 'settings': []}, **fields))


def run(rc, stdout='', stderr='', **more):
    result = {'rc': rc, 'stdout': stdout, 'stderr': stderr}
    result.update(more)
    return result


USAGE = '\n\nusage: keldprepc --backup-dir DIR [--sid SID]\n'
UNSORTED = [{'name': 'character set', 'before': {'inOrder': False, 'found': 'US7ASCII'},
             'after': {'inOrder': True, 'found': 'CL8MSWIN1251'}, 'action': 'convert'}]
SORTED = [{'name': 'character set', 'before': {'inOrder': True, 'found': 'CL8MSWIN1251'},
           'after': {'inOrder': True, 'found': 'CL8MSWIN1251'}, 'action': 'none'}]


class OutcomeTest(unittest.TestCase):
    """keldprepc's exit code and JSON as the host's outcome."""

    # (case, run result, check mode, restore,
    #  outcome, changed, last error, words the message must hold)
    CASES = [
        ('ready after changing the server',
         run(0, 'journal\n' + summary(serverChanged=True, lastError=None)), False, False,
         'changed', True, None, []),
        ('ready, nothing to change',
         run(0, summary(serverChanged=False)), False, False, 'ok', False, None, []),
        ('check: everything in order',
         run(0, summary(mode='check', serverChanged=False)), True, False,
         'ok', False, None, []),
        ('check found work',
         run(3, summary(mode='check', outcome='needs preparing', serverChanged=False)),
         True, False, 'changed', True, None, []),
        ('work found outside check mode',
         run(3, summary(serverChanged=False)), False, False,
         'failed', False, None, ['exit 3', 'outside check mode']),
        ('stopped, the server as it was',
         run(1, summary(outcome='stopped', serverChanged=False,
                        lastError='Logon denied! Verify user SYS password and try again!'),
             'ERROR! Logon denied! Verify user SYS password and try again!\n'),
         False, False, 'failed', False, 'Logon denied! Verify user SYS password and try again!',
         ['exit 1', 'as it was found', 'Logon denied!']),
        ('stopped after a change',
         run(4, summary(outcome='stopped', serverChanged=True,
                        lastError='You MUST restore basic parameters and restart Oracle Services'),
             'ERROR! Unsuccessful attempt to add new control file\n'
             'ERROR! You MUST restore basic parameters and restart Oracle Services\n'),
         False, False, 'failed', True,
         'You MUST restore basic parameters and restart Oracle Services',
         ['exit 4', 'changed the server', 'someone must look now',
          'You MUST restore basic parameters', 'keldprep_restore=true', 'C:\\KELDPREP']),
        ('refused arguments: a mistake in the inventory',
         run(2, '', 'keldprepc: --sid ORCL2 is not an instance found: ORCL' + USAGE),
         False, False, 'failed', False, '--sid ORCL2 is not an instance found: ORCL',
         ['exit 2', 'inventory', '--sid ORCL2 is not an instance found: ORCL']),
        ('exit 2 that is not keldprepc\'s: the program could not start',
         run(2, '', '', msg="[Errno 2] No such file or directory: b'wine'"),
         False, False, 'failed', False, "[Errno 2] No such file or directory: b'wine'",
         ['did not end with one of its exit codes', 'No such file']),
        ('killed: no exit code of its own',
         run(137, 'journal line\n', ''), False, False, 'failed', False, 'journal line',
         ['(137)']),
        ('not run at all', run(None, '', '', msg='the module failed'), False, False,
         'failed', False, 'the module failed', ['(None)']),
        ('the last line is not the summary: stopped half-way',
         run(1, summary(serverChanged=False) + '\n[exception] ORA-03113: end-of-file',
             '[exception] ORA-03113: end-of-file on communication channel\n'),
         False, False, 'failed', False, 'ORA-03113: end-of-file on communication channel', []),
        ('keldprepc without serverChanged: a ready run changed what was out of order',
         run(0, summary(settings=UNSORTED)), False, False, 'changed', True, None, []),
        ('keldprepc without serverChanged: a ready run with everything in order',
         run(0, summary(settings=SORTED)), False, False, 'ok', False, None, []),
        ('keldprepc without lastError: its last error line',
         run(1, summary(outcome='stopped'), 'ERROR! first\nERROR! second\n'), False, False,
         'failed', False, 'second', ['second']),
        ('lastError before the error lines',
         run(1, summary(outcome='stopped', lastError='from the journal'), 'ERROR! other\n'),
         False, False, 'failed', False, 'from the journal', ['from the journal']),
        ('restore: nothing to restore',
         run(0, 'Nothing to restore\n' + summary(mode='restore', serverChanged=False)),
         False, True, 'ok', False, None, []),
        ('restore: put back',
         run(0, summary(mode='restore', serverChanged=True)), False, True,
         'changed', True, None, []),
        ('restore check: something to put back',
         run(3, summary(mode='restore', serverChanged=False)), True, True,
         'changed', True, None, []),
    ]

    def test_cases(self):
        for (case, result, check_mode, restore, outcome, changed, last_error,
             words) in self.CASES:
            with self.subTest(case):
                fact = filters.keldprep_outcome(result, check_mode=check_mode, restore=restore,
                                                work_dir='C:\\KELDPREP')
                self.assertEqual(fact['outcome'], outcome)
                self.assertEqual(fact['changed'], changed)
                self.assertEqual(fact['last_error'], last_error)
                self.assertEqual(fact['exit_code'], result['rc'])
                for word in words:
                    self.assertIn(word, fact['message'])
                if outcome != 'failed':
                    self.assertEqual(fact['message'], '')

    def test_mode(self):
        for check_mode, restore, mode in ((False, False, 'run'), (True, False, 'check'),
                                          (False, True, 'restore'),
                                          (True, True, 'restore check')):
            with self.subTest(mode):
                fact = filters.keldprep_outcome(run(0, summary()), check_mode=check_mode,
                                                restore=restore)
                self.assertEqual(fact['mode'], mode)

    def test_summary_kept_whole(self):
        fact = filters.keldprep_outcome(run(0, summary(serverChanged=True, files=['C:\\a'])))
        self.assertEqual(fact['summary']['files'], ['C:\\a'])
        self.assertIs(fact['server_changed'], True)


class CsvTest(unittest.TestCase):
    """The report as CSV, read back by a CSV parser."""

    def report(self, last_error, found='US7ASCII'):
        setting = {'before': 'to fix: ' + found, 'after': 'in order: CL8MSWIN1251',
                   'action': 'convert'}
        row = {'host': 'srv1', 'mode': 'run', 'release': '9.2.0.1.0', 'instance': 'ORCL',
               'backup_dir': 'C:\\BACKUP', 'outcome': 'failed', 'exit_code': '1',
               'keldprepc_outcome': 'stopped', 'server_changed': 'no', 'instance_status': 'open',
               'settings': {'character set': setting}, 'last_error': last_error}
        return {'settings': ['character set'], 'rows': [row]}

    def read(self, text, delimiter=','):
        self.assertTrue(text.endswith('\r\n'))
        return list(csv.DictReader(text.splitlines(keepends=True), delimiter=delimiter))

    def test_text_comes_back_as_written(self):
        for text in ('a, b; "quoted" and more', 'two\r\nlines', 'Папка D:\\РЕЗЕРВ недоступна',
                     ''):
            with self.subTest(text):
                rows = self.read(filters.keldprep_fleet_csv(self.report(text)))
                self.assertEqual(len(rows), 1)
                self.assertEqual(rows[0]['last error'], text)
                self.assertEqual(rows[0]['character set: before'], 'to fix: US7ASCII')
                self.assertEqual(rows[0]['character set: after'], 'in order: CL8MSWIN1251')
                self.assertEqual(rows[0]['character set: work'], 'convert')

    def test_no_cell_is_taken_for_a_formula(self):
        for text in ('=HYPERLINK("http://x")', '+1', '-6', '@SUM(A1)'):
            with self.subTest(text):
                rows = self.read(filters.keldprep_fleet_csv(self.report(text)))
                self.assertEqual(rows[0]['last error'], "'" + text)

    def test_delimiter(self):
        rows = self.read(filters.keldprep_fleet_csv(self.report('a;b'), ';'), ';')
        self.assertEqual(rows[0]['last error'], 'a;b')
        self.assertEqual(rows[0]['host'], 'srv1')


class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows = []
        self.cell = None
        self.tags = []

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        if tag == 'tr' and ('class', 'host') in attrs:
            self.rows.append([])
        elif tag == 'td' and self.rows:
            self.cell = ''

    def handle_endtag(self, tag):
        if tag == 'td' and self.cell is not None:
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


class ReportPlayTest(unittest.TestCase):
    """The report written by Ansible: facts made by the role's filter from
    output that Ansible marks unsafe, as a registered result is."""

    WEIRD = '{{ 7 * 6 }} <script>alert(1)</script> & Папка D:\\РЕЗЕРВ'

    @classmethod
    def setUpClass(cls):
        cls.reports = ARTIFACTS / 'report'
        env = dict(os.environ, ANSIBLE_CONFIG=str(CONTRIB / 'ansible.cfg'),
                   ANSIBLE_FILTER_PLUGINS=str(FILTERS), ANSIBLE_NOCOLOR='1',
                   ANSIBLE_LOCAL_TEMP=str(ARTIFACTS / 'tmp'))
        cls.done = subprocess.run(
            ['ansible-playbook', '-i', str(HERE / 'report_inventory.yml'),
             str(HERE / 'report_facts.yml'), str(CONTRIB / 'fleet_report.yml'),
             '-e', f'keldprep_report_dir={cls.reports}'],
            cwd=CONTRIB, env=env, capture_output=True, text=True)
        (ARTIFACTS / 'report.out').write_text(cls.done.stdout + cls.done.stderr)

    def test_play_succeeds(self):
        self.assertEqual(self.done.returncode, 0, self.done.stdout[-3000:])

    def test_csv(self):
        text = (self.reports / 'keldprep-fleet.csv').read_bytes().decode('utf-8-sig')
        rows = {row['host']: row for row in csv.DictReader(text.splitlines(keepends=True))}
        self.assertEqual(sorted(rows), ['stopped', 'unreached'])
        self.assertEqual(rows['stopped']['last error'], self.WEIRD)
        self.assertEqual(rows['stopped']['outcome'], 'failed')
        self.assertEqual(rows['stopped']['exit code'], '1')
        self.assertEqual(rows['stopped']['character set: before'], 'to fix: US7ASCII {{ 6 * 7 }}')
        self.assertEqual(rows['unreached']['outcome'], 'no result')
        self.assertEqual(rows['unreached']['character set: before'], '')

    def test_html(self):
        page = (self.reports / 'keldprep-fleet.html').read_text(encoding='utf-8')
        cells = Cells()
        cells.feed(page)
        self.assertNotIn('script', cells.tags)
        by_host = {row[0]: row for row in cells.rows}
        self.assertEqual(sorted(by_host), ['stopped', 'unreached'])
        self.assertEqual(by_host['stopped'][-1], self.WEIRD)
        self.assertIn('no result', by_host['unreached'])


class VariablesTest(unittest.TestCase):
    """A mistake in the role's variables stops the host before anything
    touches it."""

    CASES = [
        ('unknown release', {'keldprep_release': '7'}),
        ('no password', {'keldprep_sys_password': ''}),
        ('no backup folder', {'keldprep_backup_dir': ''}),
        ('unknown launcher', {'keldprep_launcher': 'ssh'}),
    ]

    def test_refused_before_the_host_is_touched(self):
        for case, wrong in self.CASES:
            with self.subTest(case):
                prefix = ARTIFACTS / 'variables' / case.replace(' ', '-')
                prefix.mkdir(parents=True)
                host = dict({'ansible_connection': 'local',
                             'ansible_python_interpreter': '{{ ansible_playbook_python }}',
                             'keldprep_launcher': 'wine', 'keldprep_wine_prefix': str(prefix),
                             'keldprep_exe': str(Path(__file__)),
                             'keldprep_sys_password': 'not shown'}, **wrong)
                inventory = prefix.parent / (prefix.name + '.yml')
                inventory.write_text(json.dumps(
                    {'keldprep_servers': {'hosts': {'srv': host}}}))
                env = dict(os.environ, ANSIBLE_CONFIG=str(CONTRIB / 'ansible.cfg'),
                           ANSIBLE_NOCOLOR='1', ANSIBLE_LOCAL_TEMP=str(ARTIFACTS / 'tmp'))
                done = subprocess.run(
                    ['ansible-playbook', '-i', str(inventory), 'site.yml',
                     '-e', f'keldprep_report_dir={prefix.parent / "reports"}'],
                    cwd=CONTRIB, env=env, capture_output=True, text=True)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn("TASK [keldprep : Check the role's variables]", done.stdout)
                self.assertIn('keldprep_release must be empty, 8.0.4, 8.1 or 9', done.stdout)
                self.assertEqual(list(prefix.iterdir()), [], 'the host was touched')


def main():
    global ARTIFACTS
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    ARTIFACTS = Path(sys.argv[1]).resolve()
    shutil.rmtree(ARTIFACTS, ignore_errors=True)
    ARTIFACTS.mkdir(parents=True)
    program = unittest.main(argv=[sys.argv[0], '-v'], exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main())
